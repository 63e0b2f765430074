// Numbers as the displays show them.
#pragma once

#include <cstdint>
#include <string>

#include "search/extended.h"

namespace quorvix {

// General format with 15 significant digits: the value is scaled to an
// 18-digit integer at extended precision, then rounded half away from zero
// at the 15th digit, trailing zeros dropped. Plain notation for decimal
// exponents 1..15 and -3..0 (0.0001), otherwise d.dddE-n with no "+" and no
// padding. The value must be finite: every value shown comes from a reading
// and an evaluation that raise their error before a NaN or an infinity forms.
//   100 -> "100"   2.0L/3 -> "0.666666666666667"   0.000015 -> "1.5E-5"
//   1e15 -> "1E15"   -1.5e-10 -> "-1.5E-10"   -0.0 -> "0"
std::string FloatToStr(Extended value, char separator);

// FloatToStr with DecimalSeparator.
std::string FloatToStr(Extended value);

// "-" for a negative value, then the digits: IntToStr(-42) -> "-42".
std::string IntToStr(std::int64_t value);

}  // namespace quorvix
