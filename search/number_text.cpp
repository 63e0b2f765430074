#include "search/number_text.h"

#include <cmath>

#include "search/decimal_separator.h"
#include "search/power_of_ten.h"

namespace quorvix {
namespace {

constexpr int kSignificantDigits = 15;
constexpr std::uint64_t kEighteenDigitsLow = 100'000'000'000'000'000ULL;     // 10^17
constexpr std::uint64_t kEighteenDigitsHigh = 1'000'000'000'000'000'000ULL;  // 10^18

struct DecimalDigits {
  std::string digits;  // no trailing zeros, first digit not zero
  int exponent = 0;    // value = 0.digits * 10^exponent
};

// Step 1: |value| scaled to an 18-digit integer, rounded ties to even;
// exponent such that |value| ~ 0.d1..d18 * 10^exponent.
DecimalDigits EighteenDigits(Extended magnitude) {
  // ilogb gives floor(log2); times log10(2) lands on or one below the decimal
  // exponent, and the loop settles it.
  int exponent = static_cast<int>(std::floor(std::ilogb(magnitude) * 0.30102999566398120)) + 1;
  Extended scaled = ScaleByPowerOfTen(magnitude, 18 - exponent);
  while (scaled < static_cast<Extended>(kEighteenDigitsLow)) {
    --exponent;
    scaled = ScaleByPowerOfTen(magnitude, 18 - exponent);
  }
  while (scaled >= static_cast<Extended>(kEighteenDigitsHigh)) {
    ++exponent;
    scaled = ScaleByPowerOfTen(magnitude, 18 - exponent);
  }
  Extended rounded = std::nearbyint(scaled);
  if (rounded >= static_cast<Extended>(kEighteenDigitsHigh)) {
    rounded = std::nearbyint(rounded / 10);
    ++exponent;
  }
  std::uint64_t y = static_cast<std::uint64_t>(rounded);

  // Step 2: half away from zero at the 15th digit, judged on digits 16..18.
  std::uint64_t fifteen = y / 1000;
  if (y % 1000 >= 500) ++fifteen;
  if (fifteen == kEighteenDigitsHigh / 1000) {
    fifteen /= 10;
    ++exponent;
  }
  std::string digits = std::to_string(fifteen);
  while (digits.back() == '0') digits.pop_back();
  return {digits, exponent};
}

}  // namespace

std::string FloatToStr(Extended value, char separator) {
  if (value == 0) return "0";
  std::string text = std::signbit(value) ? "-" : "";

  const auto [digits, e] = EighteenDigits(std::fabs(value));
  const int count = static_cast<int>(digits.size());
  if (e >= 1 && e <= kSignificantDigits) {
    if (count <= e) {
      text += digits + std::string(e - count, '0');
    } else {
      text += digits.substr(0, e) + separator + digits.substr(e);
    }
  } else if (e >= -3 && e <= 0) {
    text += std::string("0") + separator + std::string(-e, '0') + digits;
  } else {
    text += digits.substr(0, 1);
    if (count > 1) text += separator + digits.substr(1);
    text += 'E' + std::to_string(e - 1);
  }
  return text;
}

std::string FloatToStr(Extended value) { return FloatToStr(value, DecimalSeparator); }

std::string IntToStr(std::int64_t value) { return std::to_string(value); }

}  // namespace quorvix
