#include "plan/registers/row_frequencies.h"

#include <algorithm>

#include "plan/exact/rational_text.h"
#include "search/hertz.h"

namespace quorvix::plan {
namespace {

// Reduced across before multiplying, so the products stay as small as the result.
Ratio Times(const Ratio& a, const Ratio& b) {
  const Int128 g1 = Gcd(a.num, b.den);
  const Int128 g2 = Gcd(b.num, a.den);
  return ReducedRatio((a.num / g1) * (b.num / g2), (a.den / g2) * (b.den / g1));
}

}  // namespace

std::optional<RowFrequencies> FrequenciesOf(const RegisterRow& row, const ChipProfile& chip,
                                            const Ratio& reference_hz) {
  const PathSetting& path = row.path;
  if (row.r <= 0 || path.pre_divider <= 0 || row.output_divider <= 0 || reference_hz.den == 0)
    return std::nullopt;
  RowFrequencies f;
  f.pd_hz =
      Times(reference_hz, ReducedRatio(Int128{path.doubled ? 2 : 1} * path.multiplier,
                                       Int128{path.pre_divider} * row.r * (path.halved ? 2 : 1)));
  if (const auto& words = row.fraction) {
    if (words->mod <= 0 || words->mod2 <= 0) return std::nullopt;
    // N = INT + (FRAC · MOD2 + FRAC2) / (MOD · MOD2)
    const Int128 den = words->mod * words->mod2;
    f.n = ReducedRatio(row.integer * den + words->frac * words->mod2 + words->frac2, den);
  } else {
    f.n = {row.integer, 1};
  }
  const std::int64_t inside =
      row.divided_feedback
          ? std::min(row.output_divider, chip.feedback_divider_max.value_or(row.output_divider))
          : 1;
  f.counted_hz = Times(f.n, f.pd_hz);
  f.vco_hz = Times(f.counted_hz, {inside, 1});
  f.output_hz = ReducedRatio(f.vco_hz.num, f.vco_hz.den * row.output_divider);
  return f;
}

std::string ExactMhzText(const Ratio& hz) {
  const std::string text = SignificantDecimalText(hz.num, hz.den * kHzPerMHz, 15);
  // Exact when the text read back is the value: text × 10^6 · den == num.
  const Ratio mhz = ReducedRatio(hz.num, hz.den * kHzPerMHz);
  Int128 digits = 0;
  Int128 scale = 1;
  bool after_point = false;
  for (const char c : text) {
    if (c == '.') {
      after_point = true;
    } else if (c >= '0' && c <= '9') {
      digits = digits * 10 + (c - '0');
      if (after_point) scale *= 10;
    }
  }
  // On 256 bits: a denominator of many bits times 15 digits overflows 128.
  const bool negative = mhz.num < 0;
  const UInt128 size = static_cast<UInt128>(negative ? -mhz.num : mhz.num);
  if (CompareProducts(static_cast<UInt128>(digits), static_cast<UInt128>(mhz.den), size,
                      static_cast<UInt128>(scale)) == 0) {
    return text;
  }
  return text + " (exactly " + Int128Text(hz.num) + "/" + Int128Text(hz.den) + " Hz)";
}

}  // namespace quorvix::plan
