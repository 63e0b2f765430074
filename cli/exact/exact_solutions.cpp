#include "exact_solutions.h"

#include "rational_text.h"
#include "search/errors.h"

namespace quorvix::plan {

void CheckPlannable(const SearchInputs& inputs) {
  // The same quotients fail in the same order as in the evaluation: the VCO
  // first, then N over the phase detector.
  if (inputs.Multiplier == 0) {
    if (inputs.LocalMHz == 0) throw EInvalidOp();
    throw EZeroDivide();
  }
  if (inputs.StdHz == 0) {
    if (inputs.LocalHz == 0) throw EInvalidOp();
    throw EZeroDivide();
  }
}

ExactSolutions ExactSolutionsOf(const SearchInputs& inputs) {
  const Int128 per_n = static_cast<Int128>(inputs.StdHz) * inputs.Multiplier;
  const Int128 divisor = Gcd(inputs.LocalHz, per_n);
  const Int128 sign = per_n < 0 ? -1 : 1;
  return {(per_n / divisor) * sign, (inputs.LocalHz / divisor) * sign};
}

std::int64_t CountInRange(const ExactSolutions& solutions, std::int64_t from, std::int64_t to) {
  if (to < from) return 0;
  const Int128 last_k = to / solutions.r0;
  const Int128 first_k = (from + solutions.r0 - 1) / solutions.r0;
  return last_k < first_k ? 0 : static_cast<std::int64_t>(last_k - first_k + 1);
}

}  // namespace quorvix::plan
