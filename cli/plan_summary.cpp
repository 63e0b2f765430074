#include "plan_summary.h"

#include <algorithm>
#include <numeric>

#include "search/number_text.h"
#include "search/scans.h"

namespace quorvix::plan {

std::string ReducedRatio(std::int64_t n, std::int64_t r) {
  // Magnitudes as unsigned: the magnitude of INT64_MIN has no signed form.
  const std::uint64_t n_magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n) : n;
  const std::uint64_t r_magnitude = r < 0 ? 0 - static_cast<std::uint64_t>(r) : r;
  const std::uint64_t divisor = std::max<std::uint64_t>(std::gcd(n_magnitude, r_magnitude), 1);
  const bool negative = (n < 0) != (r < 0) && n != 0;
  return (negative ? "-" : "") + std::to_string(n_magnitude / divisor) + "/" +
         std::to_string(r_magnitude / divisor);
}

std::string SummaryLine(const PlanSummary& summary) {
  if (!summary.smallest) return RatioNotFoundMessage(summary.to);
  std::string line = IntToStr(summary.exact_ratios) +
                     (summary.exact_ratios == 1 ? " exact ratio" : " exact ratios") + " for R " +
                     IntToStr(summary.from) + " to " + IntToStr(summary.last_r);
  if (summary.listed != summary.exact_ratios) line += " (" + IntToStr(summary.listed) + " listed)";
  line += "; the smallest, R " + IntToStr(summary.smallest->R) +
          ", has N/R = " + ReducedRatio(summary.smallest->NRounded, summary.smallest->R);
  if (summary.last_r < summary.to) line += "; stopped after the first rows asked for";
  return line;
}

}  // namespace quorvix::plan
