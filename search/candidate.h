// One reference divider R, evaluated.
#pragma once

#include <cmath>
#include <cstdint>

#include "search/errors.h"
#include "search/extended.h"
#include "search/hertz.h"
#include "search/integer_rounding.h"
#include "search/search_inputs.h"
#include "search/wide_int.h"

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

// Raises what EvaluateCandidate raises at every R alike, in the same order:
// a zero multiplier divides the output by zero (EZeroDivide, or EInvalidOp
// for 0 / 0), and a zero reference makes every phase detector 0, which N
// then divides by. Whoever plans without evaluating each R asks this first.
//   (11794, 0, 10) throws EZeroDivide   (0, 0, 10) throws EInvalidOp
//   (0.0000001, 1, 0) throws EZeroDivide
inline void CheckEvaluable(const SearchInputs& inputs);

// The phase detector of R as the evaluation forms it: StdMHz / R at
// extended precision, stored as binary64. R >= 1.
inline double PhaseDetectorMHz(const SearchInputs& inputs, std::int64_t r);

// The phase detector in kHz as the displays show it and filters compare it:
// the extended product of the binary64 MHz value and 1000.
//   PhaseDetectorKhz(10.0 / 480) -> 20.8333333333333 (as FloatToStr shows it)
inline Extended PhaseDetectorKhz(double pd_mhz) { return static_cast<Extended>(pd_mhz) * kKhzPerMHz; }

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

inline double PhaseDetectorMHz(const SearchInputs& inputs, std::int64_t r) {
  return candidate_detail::DivideByWhole(inputs.StdMHz, r);
}

inline void CheckEvaluable(const SearchInputs& inputs) {
  using namespace candidate_detail;
  const double vco_mhz = DivideByWhole(inputs.LocalMHz, inputs.Multiplier);
  if (inputs.StdMHz == 0) CheckDivisor(vco_mhz, 0.0L);
}

inline CandidateResult EvaluateCandidate(const SearchInputs& inputs, std::int64_t r) {
  using namespace candidate_detail;
  CandidateResult result;
  result.R = r;
  result.VcoMHz = DivideByWhole(inputs.LocalMHz, inputs.Multiplier);
  result.PdMHz = PhaseDetectorMHz(inputs, r);
  result.NValue = Divide(result.VcoMHz, result.PdMHz);
  const auto n = RoundToInt64(result.NValue);
  if (!n) [[unlikely]]
    RaiseFloatingPointError<EInvalidOp>();
  result.NRounded = *n;
  result.Matched = ExactIdentityHolds(inputs, result.NRounded, r);
  return result;
}

}  // namespace quorvix
