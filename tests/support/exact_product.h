// Exact products of signed 64-bit integers, by schoolbook multiplication on
// 64-bit limbs: an oracle for the core's identity that shares none of its
// arithmetic.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

namespace quorvix::testing {

struct ExactProduct {
  bool negative = false;
  std::array<std::uint64_t, 3> limbs{};  // magnitude, least significant first

  bool IsZero() const { return limbs[0] == 0 && limbs[1] == 0 && limbs[2] == 0; }
  friend bool operator==(const ExactProduct& a, const ExactProduct& b) {
    if (a.IsZero() && b.IsZero()) return true;
    return a.negative == b.negative && a.limbs == b.limbs;
  }
};

// The product of up to three factors (192 bits hold any three magnitudes
// of at most 2^63 each).
//   Multiply({-3, 4}) -> {negative, {12, 0, 0}}
inline ExactProduct Multiply(std::initializer_list<std::int64_t> factors) {
  ExactProduct product;
  product.limbs[0] = 1;
  for (const std::int64_t factor : factors) {
    const std::uint64_t magnitude =
        factor < 0 ? 0 - static_cast<std::uint64_t>(factor) : static_cast<std::uint64_t>(factor);
    product.negative = product.negative != (factor < 0);
    // One limb at a time: split each 64-bit limb and the factor into 32-bit
    // halves so every partial product fits in 64 bits.
    std::array<std::uint64_t, 3> result{};
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < 3; ++i) {
      const std::uint64_t a_lo = product.limbs[i] & 0xFFFFFFFFu;
      const std::uint64_t a_hi = product.limbs[i] >> 32;
      const std::uint64_t b_lo = magnitude & 0xFFFFFFFFu;
      const std::uint64_t b_hi = magnitude >> 32;
      const std::uint64_t lo_lo = a_lo * b_lo;
      const std::uint64_t hi_lo = a_hi * b_lo;
      const std::uint64_t lo_hi = a_lo * b_hi;
      const std::uint64_t hi_hi = a_hi * b_hi;
      const std::uint64_t middle = (lo_lo >> 32) + (hi_lo & 0xFFFFFFFFu) + (lo_hi & 0xFFFFFFFFu);
      std::uint64_t low = (middle << 32) | (lo_lo & 0xFFFFFFFFu);
      std::uint64_t high = hi_hi + (hi_lo >> 32) + (lo_hi >> 32) + (middle >> 32);
      low += carry;
      if (low < carry) ++high;
      result[i] = low;
      carry = high;
    }
    product.limbs = result;
  }
  return product;
}

}  // namespace quorvix::testing
