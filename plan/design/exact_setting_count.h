// How many exact settings a combination has over its whole range, counted
// from the divisors of N's denominator instead of setting by setting.
#pragma once

#include <cstdint>

#include "plan/design/combination.h"

namespace quorvix::plan {

struct SettingCount {
  std::int64_t integer_n = 0;
  std::int64_t fractional_n = 0;

  std::int64_t Total() const { return integer_n + fractional_n; }
  bool operator==(const SettingCount&) const = default;
};

// The settings CombinationSettings gives for `combination`, counted
// exactly. N(R) = ratio · R = a·R / b has the denominator q = b / gcd(R, b)
// and whether the modulus sets it depends on q alone, so the fractional-N
// settings are, for each divisor g of b whose q = b / g >= 2 the modulus
// sets, the R of the INT ranges with gcd(R, b) = g (by inclusion-exclusion
// over the primes of b / g). The integer-N ones are the k of the
// combination's range whose N the chip counts, range by range.
//   ADF4351, 2400.001 MHz from 25 MHz, ×1, N counts the VCO -> {0, 150}
// Falls back to trying each R where b has a prime factor too large to find
// by trial division quickly and the R range is narrow enough to walk.
SettingCount ExactSettingCount(const Combination& combination, const DesignLimits& limits);

}  // namespace quorvix::plan
