#include "plan/exact/first_raising_r.h"

#include "search/candidate.h"
#include "search/errors.h"

namespace quorvix::plan {

bool EvaluationRaises(const SearchInputs& inputs, std::int64_t r) {
  try {
    EvaluateCandidate(inputs, r);
    return false;
  } catch (const Exception&) {
    return true;
  }
}

// Why one raising R means every larger R raises too, error by error, for
// any signs of the inputs (R >= 1):
// - a zero multiplier raises at every R alike;
// - |PdMHz| = |StdMHz / R|, rounded twice, never grows with R (rounding is
//   monotone), so once it has underflowed to 0 it stays 0, and N divides
//   by it: EZeroDivide, or EInvalidOp for a VCO of 0;
// - NValue = VcoMHz / PdMHz keeps its sign, and for the same reason its
//   magnitude never shrinks as R grows: once it overflows binary64
//   (EOverflow), or rounds outside the signed 64-bit range (EInvalidOp; the
//   range is -2^63 <= N < 2^63, one fixed side for one sign), it stays so.
// The error named may change with R; the first R that raises says which.
std::int64_t FirstRaisingR(const SearchInputs& inputs, std::int64_t from, std::int64_t to) {
  if (!EvaluationRaises(inputs, to)) return to + 1;
  std::int64_t quiet = from - 1;  // below the answer
  std::int64_t raising = to;      // at or above it
  while (raising - quiet > 1) {
    const std::int64_t mid = quiet + (raising - quiet) / 2;
    (EvaluationRaises(inputs, mid) ? raising : quiet) = mid;
  }
  return raising;
}

}  // namespace quorvix::plan
