// How far the calculator window's rounded N is the whole-hertz N.
#pragma once

#include <cstdint>

#include "search/search_inputs.h"

namespace quorvix::plan {

// The largest R up to which EvaluateCandidate, at every R = k * r0 where it
// does not raise, rounds N to exactly k * n0 (r0, n0 the exact solutions),
// so every such R is an exact ratio; 0 when nothing can be promised;
// INT64_MAX when nothing limits it. StdHz and Multiplier must not be 0.
// For texts in whole hertz (up to 19 digits) that is every R with |N| < 2^49; a text with
// digits below the hertz moves the calculator window's ratio off the whole-hertz one
// and the limit comes down to where the two drift half an N apart.
//   (11794, 96, 10) -> about R 9.16e13, where N = 5897 k reaches 2^50
//   (11794.0000004, 96, 10) -> about R 1.2e9 (N drifts by 3.4e-11 * N)
std::int64_t ExactRoundingLimit(const SearchInputs& inputs);

}  // namespace quorvix::plan
