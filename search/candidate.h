// One reference divider R, evaluated.
#pragma once

#include <cmath>
#include <cstdint>

#include "errors.h"
#include "extended.h"
#include "integer_rounding.h"
#include "search_inputs.h"
#include "wide_int.h"

namespace quorvix {

struct CandidateResult {
  std::int64_t R = 0;
  double VcoMHz = 0;
  double PdMHz = 0;   // phase-detector reference
  double NValue = 0;  // N before rounding
  std::int64_t NRounded = 0;
  bool Matched = false;  // StdHz * N * Multiplier == LocalHz * R exactly
};

// Each quotient is formed at extended precision and stored as binary64:
// VcoMHz = LocalMHz / Multiplier, PdMHz = StdMHz / R, NValue = VcoMHz / PdMHz;
// NRounded is NValue rounded ties to even. Matched compares the exact
// integer products, so a match means the output is on frequency to the hertz.
// Throws EZeroDivide (x / 0), EInvalidOp (0 / 0, or an N outside the signed
// 64-bit range) or EOverflow (an N beyond binary64); changes no state.
//   ({11794000000, 11794, 96, 10000000, 10}, 480) -> NRounded 5897, Matched
//   (same, 479) -> NRounded 5885, not Matched
// Inline: a scan calls it for every R, and the call would cost as much as
// the checks.
inline CandidateResult EvaluateCandidate(const SearchInputs& inputs, std::int64_t r);

namespace candidate_detail {

// The divisions stand where a trapping unit would raise its error, checked
// explicitly so the floating-point environment never carries a flag.
inline void CheckDivisor(double dividend, Extended divisor) {
  if (divisor == 0) [[unlikely]] {
    if (dividend == 0) RaiseFloatingPointError<EInvalidOp>();
    RaiseFloatingPointError<EZeroDivide>();
  }
}

// A whole divisor never makes the quotient larger than the dividend.
inline double DivideByWhole(double dividend, std::int64_t divisor) {
  CheckDivisor(dividend, static_cast<Extended>(divisor));
  return static_cast<double>(dividend / static_cast<Extended>(divisor));
}

inline double Divide(double dividend, double divisor) {
  CheckDivisor(dividend, divisor);
  const double quotient = static_cast<double>(dividend / static_cast<Extended>(divisor));
  if (std::isinf(quotient)) [[unlikely]]
    RaiseFloatingPointError<EOverflow>();
  return quotient;
}

bool ExactIdentityHoldsWide(const SearchInputs& inputs, std::int64_t n, std::int64_t r);

// Both sides exactly; in 64 bits when they fit, as they do for any
// realistic plan.
inline bool ExactIdentityHolds(const SearchInputs& inputs, std::int64_t n, std::int64_t r) {
  std::int64_t std_times_n = 0;
  std::int64_t left = 0;
  std::int64_t right = 0;
  if (__builtin_mul_overflow(inputs.StdHz, n, &std_times_n) ||
      __builtin_mul_overflow(std_times_n, inputs.Multiplier, &left) ||
      __builtin_mul_overflow(inputs.LocalHz, r, &right)) [[unlikely]] {
    return ExactIdentityHoldsWide(inputs, n, r);
  }
  return left == right;
}

}  // namespace candidate_detail

inline CandidateResult EvaluateCandidate(const SearchInputs& inputs, std::int64_t r) {
  using namespace candidate_detail;
  CandidateResult result;
  result.R = r;
  result.VcoMHz = DivideByWhole(inputs.LocalMHz, inputs.Multiplier);
  result.PdMHz = DivideByWhole(inputs.StdMHz, r);
  result.NValue = Divide(result.VcoMHz, result.PdMHz);
  const auto n = RoundToInt64(result.NValue);
  if (!n) [[unlikely]]
    RaiseFloatingPointError<EInvalidOp>();
  result.NRounded = *n;
  result.Matched = ExactIdentityHolds(inputs, result.NRounded, r);
  return result;
}

}  // namespace quorvix
