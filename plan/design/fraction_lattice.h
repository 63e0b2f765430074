// The N a fractional modulus can set, as a Farey set: N can be set when
// N · scale is a fraction of denominator at most `order`. The nearest
// settable N to a wanted one are then Farey neighbours, found in O(log order).
#pragma once

#include "plan/chips/chip_profile.h"
#include "search/wide_int.h"

namespace quorvix::plan {

struct FractionLattice {
  Int128 scale = 1;
  Int128 order = 1;
  // Some fractions of the Farey set cannot be set: each must be checked
  // with ExactWords. Only a narrow programmable range gives this.
  bool checked = false;
};

// A range [min, max] of moduli sets p/q (lowest terms) when some multiple
// of q lies in it. With 2·min <= max + 2 every q <= max has one: q <=
// max - min + 1 meets any window that wide, and a larger q is itself at
// least min. So:
//   Single, Ratio 2..4095          -> N with a denominator <= 4095: {1, 4095}
//   Single 2^25..2^25 (fixed)      -> multiples of 2^-25: {2^25, 1}
//   FixedAndSecond 2^24, 2..16383  -> N·2^24 with a denominator <= 16383:
//                                     {2^24, 16383}, as FRAC1 + FRAC2/MOD2
//                                     is any fraction of denominator MOD2
//   Single 3000..4000              -> {1, 4000}, checked
// An integer-N setting is the lattice {1, 1}: the whole N.
inline FractionLattice LatticeOf(const FractionalModulus& modulus) {
  const bool second = modulus.kind == FractionalModulus::Kind::FixedAndSecond;
  const Int128 fixed = second ? modulus.fixed : 1;
  if (modulus.min == modulus.max) return {fixed * modulus.min, 1, false};
  const bool wide = Int128{2} * modulus.min <= Int128{modulus.max} + 2;
  return {fixed, modulus.max, !wide};
}

}  // namespace quorvix::plan
