// The achievable outputs nearest the wanted one, over a range of R.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "plan/exact/row_filters.h"
#include "search/search_inputs.h"
#include "search/wide_int.h"

namespace quorvix::plan {

// The most outputs one run may ask for: memory follows the count asked.
inline constexpr std::int64_t kMaxNearestCount = 1'000'000;

// One achievable output at the smallest R that gives it and passes the
// range and the filters: StdHz * N * Multiplier / R hertz, missing the
// wanted LocalHz by error_times_r / R hertz. `other_rs` counts the further
// R in range (multiples of the same reduced ratio) that pass the filters
// and give the same output.
struct NearestCandidate {
  std::int64_t r = 0;
  Int128 n = 0;
  Int128 error_times_r = 0;
  Int128 other_rs = 0;
};

// a is listed before b: smaller absolute error (compared exactly across
// different R), then smaller R, then smaller N.
bool Nearer(const NearestCandidate& a, const NearestCandidate& b);

// The `count` distinct outputs nearest LocalHz among N / R with R in
// from..to (N = 0 never), each at its smallest passing R, nearest first.
// The candidates at each R are the one or two N nearest LocalHz * R /
// (StdHz * Multiplier). Found by walking outward from the wanted ratio
// through the fractions of denominator up to `to`, O(count + log to) where
// most fractions near it pass; where filters or `from` leave few of them,
// by trying every R, and then `on_r` hears each R as it is reached. StdHz
// and Multiplier must not be 0.
std::vector<NearestCandidate> NearestCandidates(const SearchInputs& inputs, std::int64_t from,
                                                std::int64_t to, std::int64_t count,
                                                const RowFilters& filters,
                                                const std::function<void(std::int64_t)>& on_r);

}  // namespace quorvix::plan
