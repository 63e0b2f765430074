// Text to integer.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvix {

// Reads a signed 32-bit integer: leading blanks (spaces only), then either
// [+|-] decimal digits within -2147483648..2147483647, or a hexadecimal
// number after "$", "x", "X", "0x" or "0X" with at most eight significant
// digits, taken as a two's-complement pattern. Nothing may follow.
//   " 96" -> 96   "$60" -> 96   "$FFFFFFFF" -> -1   "96 " -> nullopt
//   "-$60" -> nullopt   "2147483648" -> nullopt
std::optional<std::int32_t> ParseInt(std::string_view text);

// The digits after a hexadecimal prefix, when the text (after leading
// blanks) has one: " x16" -> "16", "$" -> "", "16" -> nullopt.
std::optional<std::string_view> HexadecimalDigits(std::string_view text);

// ParseInt that throws EConvertError quoting the text on failure:
//   StrToInt("") throws "'' は整数ではありません"
std::int32_t StrToInt(std::string_view text);

}  // namespace quorvix
