#include "listing.h"

#include "search/extended.h"

namespace quorvix::plan {

ListingResult ListExactRatios(const PlanOptions& options, const SearchInputs& inputs,
                              const std::function<void(const CandidateResult&)>& row,
                              const std::function<void(std::int64_t, std::int64_t)>& on_r) {
  ListingResult result;
  for (std::int64_t r = options.from; r <= options.to; ++r) {
    const CandidateResult candidate = EvaluateCandidate(inputs, r);
    result.last_r = r;
    if (on_r) on_r(r, result.exact_ratios);
    if (!candidate.Matched) continue;
    ++result.exact_ratios;
    if (!result.smallest) result.smallest = candidate;
    // The phase detector as the window shows it: the extended kHz product.
    const Extended pd_khz = static_cast<Extended>(candidate.PdMHz) * 1000;
    if (!options.filters.Passes(pd_khz, candidate.NRounded)) continue;
    row(candidate);
    if (++result.listed == options.first) {
      result.stopped_early = r < options.to;
      break;
    }
  }
  return result;
}

}  // namespace quorvix::plan
