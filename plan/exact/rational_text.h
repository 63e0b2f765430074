// Exact rationals of 128-bit integers as decimal text, rounded half away
// from zero, in plain notation with "." (never an exponent).
#pragma once

#include <string>

#include "search/wide_int.h"

namespace quorvix::plan {

// "-170141183460469231731687303715884105728" for the smallest Int128.
std::string Int128Text(Int128 value);

// num / den to exactly `decimals` places: (1, 3, 3) -> "0.333",
// (-2, 3, 0) -> "-1", (1, 2000, 3) -> "0.001". A value that rounds to zero
// shows no sign. den must not be 0.
std::string FixedDecimalText(Int128 num, Int128 den, int decimals);

// num / den to `digits` significant digits, trailing zeros dropped:
// (2, 3, 15) -> "0.666666666666667", (123456, 1, 2) -> "120000",
// (0, 7, 15) -> "0". den must not be 0.
std::string SignificantDecimalText(Int128 num, Int128 den, int digits);

}  // namespace quorvix::plan
