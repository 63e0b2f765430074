// The achievable outputs nearest the wanted one, over a range of R.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "row_filters.h"
#include "search/search_inputs.h"
#include "search/wide_int.h"

namespace quorvix::plan {

// One (R, N): the output it gives, StdHz * N * Multiplier / R hertz, misses
// the wanted LocalHz by error_times_r / R hertz.
struct NearestCandidate {
  std::int64_t r = 0;
  Int128 n = 0;
  Int128 error_times_r = 0;
};

// For every R in from..to the two whole N nearest the exact one (floor and
// ceiling; N = 0 never), kept if they pass the filters; returns the
// `count` with the smallest absolute error, ties by smaller R, then
// smaller N. `on_r` hears each R as it is reached. After CheckPlannable.
std::vector<NearestCandidate> NearestCandidates(const SearchInputs& inputs, std::int64_t from,
                                                std::int64_t to, std::int64_t count,
                                                const RowFilters& filters,
                                                const std::function<void(std::int64_t)>& on_r);

// The phase detector of R in kHz, for filtering.
long double PhaseDetectorKhz(const SearchInputs& inputs, std::int64_t r);

}  // namespace quorvix::plan
