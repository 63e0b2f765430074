// The listing faithful to the calculator window: every R in rising order, as repeated "next"
// presses would evaluate it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "plan/request.h"
#include "search/candidate.h"
#include "search/search_inputs.h"

namespace quorvix::plan {

struct ListingResult {
  std::int64_t last_r = 0;        // the last R evaluated
  std::int64_t exact_ratios = 0;  // matches, listed or filtered out
  std::int64_t listed = 0;
  // Of the matches not listed, those whose phase detector the PD limit
  // removed; the rest the N limit removed.
  std::int64_t removed_by_pd = 0;
  bool stopped_early = false;  // --first was reached
  std::optional<CandidateResult> smallest;
};

// Lists what evaluating R = from..to would, and hands each match that
// passes the filters to `row`, stopping after --first rows. Filters only
// choose rows: an error (thrown) surfaces at the same R, after the same
// rows, as in the calculator window. Only the R that can show are evaluated, so the
// cost follows the rows, not the range. `on_r` hears the R evaluated and
// the matches so far.
ListingResult ListExactRatios(const PlanRequest& options, const SearchInputs& inputs,
                              const std::function<void(const CandidateResult&)>& row,
                              const std::function<void(std::int64_t, std::int64_t)>& on_r);

}  // namespace quorvix::plan
