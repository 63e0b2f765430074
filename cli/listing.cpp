#include "listing.h"

#include "search/extended.h"

namespace quorvix::plan {
namespace {

bool PassesFilters(const PlanOptions& options, const CandidateResult& candidate) {
  const Extended pd_khz = static_cast<Extended>(candidate.PdMHz) * 1000;
  if (options.pd_min_khz && pd_khz < *options.pd_min_khz) return false;
  if (options.pd_max_khz && pd_khz > *options.pd_max_khz) return false;
  if (options.n_min && candidate.NRounded < *options.n_min) return false;
  if (options.n_max && candidate.NRounded > *options.n_max) return false;
  return true;
}

}  // namespace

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
    if (!PassesFilters(options, candidate)) continue;
    row(candidate);
    if (++result.listed == options.first) {
      result.stopped_early = r < options.to;
      break;
    }
  }
  return result;
}

}  // namespace quorvix::plan
