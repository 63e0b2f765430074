// Where the evaluation starts raising its errors, found without trying
// every R.
#pragma once

#include <cstdint>

#include "search/search_inputs.h"

namespace quorvix::plan {

// The first R in from..to at which EvaluateCandidate throws, or to + 1.
// Whether it throws is monotone in R, so bisection finds it with about
// 31 evaluations. 1 <= from <= to.
//   (11794, 96, 10), 1..16384 -> 16385
//   (9000000000, 1, 0.000001), 1..16384 -> 1025: N = 9e15 * R reaches 2^63
std::int64_t FirstRaisingR(const SearchInputs& inputs, std::int64_t from, std::int64_t to);

// Whether EvaluateCandidate throws at R.
bool EvaluationRaises(const SearchInputs& inputs, std::int64_t r);

}  // namespace quorvix::plan
