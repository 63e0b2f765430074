// Exact integer products that do not fit in 64 bits.
#pragma once

#include <cstdint>

namespace quorvix {

__extension__ typedef __int128 Int128;

// a * b exactly, or false when the true product needs more than 128 bits.
//   CheckedMultiply(1 << 62, 4, out) -> true, out = 2^64
inline bool CheckedMultiply(Int128 a, Int128 b, Int128& product) {
  return !__builtin_mul_overflow(a, b, &product);
}

}  // namespace quorvix
