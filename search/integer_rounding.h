// Reals to signed 64-bit integers, rounding to nearest with ties to even.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "search/extended.h"

namespace quorvix {

// nullopt when the rounded value lies outside the signed 64-bit range.
//   RoundToInt64(2.5L) -> 2   RoundToInt64(3.5L) -> 4   RoundToInt64(1e19L) -> nullopt
inline std::optional<std::int64_t> RoundToInt64(Extended value) {
  // Near 2^63 the extended spacing is 1/2: 2^63 - 1/2 is a tie that rounds
  // to the even 2^63, already out of range.
  if (!(value >= -0x1p63L && value < 0x1p63L - 0.5L)) return std::nullopt;
  return std::llrint(value);
}

// Binary64 values from 2^52 up are whole, so only the bounds need checking.
inline std::optional<std::int64_t> RoundToInt64(double value) {
  if (!(value >= -0x1p63 && value < 0x1p63)) return std::nullopt;
  return std::llrint(value);
}

}  // namespace quorvix
