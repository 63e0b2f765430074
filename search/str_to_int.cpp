#include "search/str_to_int.h"

#include "search/errors.h"

namespace quorvix {
namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::int32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t pattern = 0;
  int significant = 0;
  for (const char c : digits) {
    const int value = HexDigitValue(c);
    if (value < 0) return std::nullopt;
    if (significant > 0 || value != 0) ++significant;
    if (significant > 8) return std::nullopt;
    pattern = pattern << 4 | static_cast<std::uint32_t>(value);
  }
  return static_cast<std::int32_t>(pattern);
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // The magnitude of -2147483648 is one more than the largest positive value.
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t magnitude = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

std::optional<std::string_view> HexadecimalDigits(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  for (const std::string_view prefix : {"$", "0x", "0X", "x", "X"}) {
    if (text.starts_with(prefix)) return text.substr(prefix.size());
  }
  return std::nullopt;
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
  if (const auto digits = HexadecimalDigits(text)) return ParseHex(*digits);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return ParseDecimal(text);
}

std::int32_t StrToInt(std::string_view text) {
  const std::optional<std::int32_t> value = ParseInt(text);
  if (!value) throw NotAnInteger(text);
  return *value;
}

}  // namespace quorvix
