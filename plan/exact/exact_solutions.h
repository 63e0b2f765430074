// The exact solutions of a plan, from whole hertz alone.
#pragma once

#include <cstdint>

#include "search/search_inputs.h"
#include "search/wide_int.h"

namespace quorvix::plan {

// N/R = LocalHz / (StdHz * Multiplier) in lowest terms: every exact
// solution is R = k * r0, N = k * n0 for a whole k >= 1 (r0 > 0; n0 carries
// the sign).
//   11794 MHz, x96, 10 MHz -> {r0 480, n0 5897}
struct ExactSolutions {
  Int128 r0 = 1;
  Int128 n0 = 0;
};

// StdHz and Multiplier must not be 0.
ExactSolutions ExactSolutionsOf(const SearchInputs& inputs);

// How many k put k * r0 in from..to.
std::int64_t CountInRange(const ExactSolutions& solutions, std::int64_t from, std::int64_t to);

}  // namespace quorvix::plan
