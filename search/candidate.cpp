#include "candidate.h"

#include <cmath>

#include "errors.h"
#include "extended.h"
#include "integer_rounding.h"
#include "wide_int.h"

namespace quorvix {
namespace {

// The divisions stand where a trapping unit would raise its error, checked
// explicitly so the floating-point environment never carries a flag.
double Divide(double dividend, Extended divisor) {
  if (divisor == 0) {
    if (dividend == 0) RaiseFloatingPointError<EInvalidOp>();
    RaiseFloatingPointError<EZeroDivide>();
  }
  const double quotient = static_cast<double>(dividend / divisor);
  if (std::isinf(quotient)) RaiseFloatingPointError<EOverflow>();
  return quotient;
}

// Both sides exactly: LocalHz * R always fits in 128 bits, so a left side
// that does not fit can never equal it.
bool ExactIdentityHolds(const SearchInputs& inputs, std::int64_t n, std::int64_t r) {
  Int128 std_times_n = 0;
  Int128 left = 0;
  if (!CheckedMultiply(inputs.StdHz, n, std_times_n) ||
      !CheckedMultiply(std_times_n, inputs.Multiplier, left)) {
    return false;
  }
  return left == static_cast<Int128>(inputs.LocalHz) * r;
}

}  // namespace

CandidateResult EvaluateCandidate(const SearchInputs& inputs, std::int64_t r) {
  CandidateResult result;
  result.R = r;
  result.VcoMHz = Divide(inputs.LocalMHz, static_cast<Extended>(inputs.Multiplier));
  result.PdMHz = Divide(inputs.StdMHz, static_cast<Extended>(r));
  result.NValue = Divide(result.VcoMHz, static_cast<Extended>(result.PdMHz));
  const auto n = RoundToInt64(result.NValue);
  if (!n) RaiseFloatingPointError<EInvalidOp>();
  result.NRounded = *n;
  result.Matched = ExactIdentityHolds(inputs, result.NRounded, r);
  return result;
}

}  // namespace quorvix
