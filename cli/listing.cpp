#include "cli/listing.h"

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
    if (!options.filters.Passes(PhaseDetectorKhz(candidate.PdMHz), candidate.NRounded)) continue;
    row(candidate);
    if (++result.listed == options.first) {
      result.stopped_early = r < options.to;
      break;
    }
  }
  return result;
}

}  // namespace quorvix::plan
