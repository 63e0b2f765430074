#include "tests/plan/reference_scans.h"

#include <queue>

#include "plan/exact/passing_range.h"

namespace quorvix::plan::testing {

ListingResult ScanListing(const PlanRequest& options, const SearchInputs& inputs,
                          const std::function<void(const CandidateResult&)>& row) {
  ListingResult result;
  for (std::int64_t r = options.from; r <= options.to; ++r) {
    const CandidateResult candidate = EvaluateCandidate(inputs, r);
    result.last_r = r;
    if (!candidate.Matched) continue;
    ++result.exact_ratios;
    if (!result.smallest) result.smallest = candidate;
    if (!options.filters.Passes(PhaseDetectorKhz(candidate.PdMHz), candidate.NRounded)) continue;
    row(candidate);
    if (++result.listed == options.first) {
      result.stopped_early = r < options.to;
      break;
    }
  }
  return result;
}

std::vector<NearestCandidate> ScanNearest(const SearchInputs& inputs, std::int64_t from,
                                          std::int64_t to, std::int64_t count,
                                          const RowFilters& filters) {
  const Int128 per_n = static_cast<Int128>(inputs.StdHz) * inputs.Multiplier;
  const RRange range = PhaseDetectorPassingRange(inputs, filters, from, to);
  std::priority_queue<NearestCandidate, std::vector<NearestCandidate>, decltype(&Nearer)> kept(
      &Nearer);
  for (std::int64_t r = range.from; r <= range.to; ++r) {
    const Int128 wanted_times_r = static_cast<Int128>(inputs.LocalHz) * r;
    const Int128 floor_n = FloorDivide(wanted_times_r, per_n);
    for (const Int128 n : {floor_n, floor_n + 1}) {
      if (n == 0 || (n == floor_n + 1 && floor_n * per_n == wanted_times_r)) continue;
      const Ratio output = ReducedRatio(n, r);
      const MultipleRange k = PassingMultiples(output, range, filters);
      if (k.Empty() || k.first * output.den != r) continue;
      const NearestCandidate candidate{r, n, per_n * n - wanted_times_r, k.last - k.first};
      if (static_cast<std::int64_t>(kept.size()) < count) {
        kept.push(candidate);
      } else if (Nearer(candidate, kept.top())) {
        kept.pop();
        kept.push(candidate);
      }
    }
  }
  std::vector<NearestCandidate> nearest(kept.size());
  for (auto slot = nearest.rbegin(); slot != nearest.rend(); ++slot) {
    *slot = kept.top();
    kept.pop();
  }
  return nearest;
}

}  // namespace quorvix::plan::testing
