// Scaling by powers of ten at extended precision.
#pragma once

#include "search/extended.h"

namespace quorvix {

// value * 10^exponent (exponent > 0) or value / 10^-exponent (exponent < 0),
// by up to three factors applied in this order and each rounded:
// 10^(|e| mod 32), 10^(32 * ((|e| div 32) mod 16)), 10^(512 * (|e| div 512)).
// Each factor is the extended value nearest to its power (infinite beyond
// the range), so for |exponent| <= 27 one exact factor is applied.
//   ScaleByPowerOfTen(123, -2) -> 1.23 (nearest extended)
Extended ScaleByPowerOfTen(Extended value, int exponent);

}  // namespace quorvix
