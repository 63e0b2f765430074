// Text to real.
#pragma once

#include <string_view>

#include "search/extended.h"

namespace quorvix {

struct FloatParseResult {
  Extended value = 0;
  bool ok = false;
};

// Reads a decimal real: blanks (spaces only) around it, an optional sign, a
// digit run with an optional separator and second digit run (not both runs
// empty), an optional exponent "E"/"e" [sign] [digits] up to 4999. The digits
// accumulate as one integer at extended precision, then scale by the power of
// ten. Fails on any other character, a result beyond the extended range, a
// value the scaling cannot form (digits beyond the extended range with a
// decimal exponent of -5120 or less: infinity over infinity), or an exponent
// above 4999. Never raises a floating-point error: the caller's
// floating-point environment is restored with every flag clear.
//   ParseFloat(" -1,5E2 ", ',') -> {-150, ok}   ParseFloat("E5", '.') -> fails
//   ParseFloat(".", '.') -> {0, ok}              ParseFloat("5E", '.') -> {5, ok}
FloatParseResult ParseFloat(std::string_view text, char separator);

// ParseFloat with `separator`; throws EConvertError quoting the text.
//   StrToFloat("10.245", '.') -> 10.245L   StrToFloat("10.7x", '.') throws
//   "'10.7x' は浮動小数点数ではありません"
Extended StrToFloat(std::string_view text, char separator);

// StrToFloat with the DecimalSeparator, as the calculator window reads.
Extended StrToFloat(std::string_view text);

}  // namespace quorvix
