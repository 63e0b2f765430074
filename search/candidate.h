// One reference divider R, evaluated.
#pragma once

#include <cstdint>

#include "search_inputs.h"

namespace quorvix {

struct CandidateResult {
  std::int64_t R = 0;
  double VcoMHz = 0;
  double PdMHz = 0;       // phase-detector reference
  double NValue = 0;      // N before rounding
  std::int64_t NRounded = 0;
  bool Matched = false;   // StdHz * N * Multiplier == LocalHz * R exactly
};

// Each quotient is formed at extended precision and stored as binary64:
// VcoMHz = LocalMHz / Multiplier, PdMHz = StdMHz / R, NValue = VcoMHz / PdMHz;
// NRounded is NValue rounded ties to even. Matched compares the exact
// integer products, so a match means the output is on frequency to the hertz.
// Throws EZeroDivide (x / 0), EInvalidOp (0 / 0, or an N outside the signed
// 64-bit range) or EOverflow (an N beyond binary64); changes no state.
//   ({11794000000, 11794, 96, 10000000, 10}, 480) -> NRounded 5897, Matched
//   (same, 479) -> NRounded 5885, not Matched
CandidateResult EvaluateCandidate(const SearchInputs& inputs, std::int64_t r);

}  // namespace quorvix
