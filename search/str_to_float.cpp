#include "search/str_to_float.h"

#include <cfenv>
#include <cmath>

#include "search/decimal_separator.h"
#include "search/errors.h"
#include "search/power_of_ten.h"

namespace quorvix {
namespace {

constexpr int kMaxExponent = 4999;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Holds every floating-point exception masked and round-to-nearest for its
// lifetime, then gives the caller back its own mode with all flags clear.
class QuietFloatingPoint {
 public:
  QuietFloatingPoint() {
    std::feholdexcept(&saved_);
    std::fesetround(FE_TONEAREST);
  }
  ~QuietFloatingPoint() {
    std::fesetenv(&saved_);
    std::feclearexcept(FE_ALL_EXCEPT);
  }
  QuietFloatingPoint(const QuietFloatingPoint&) = delete;
  QuietFloatingPoint& operator=(const QuietFloatingPoint&) = delete;

 private:
  std::fenv_t saved_;
};

}  // namespace

FloatParseResult ParseFloat(std::string_view text, char separator) {
  QuietFloatingPoint quiet;
  std::size_t i = 0;
  const std::size_t end = text.size();
  auto at = [&](std::size_t k) { return k < end ? text[k] : '\0'; };

  while (at(i) == ' ') ++i;

  bool negative = false;
  if (at(i) == '+' || at(i) == '-') {
    negative = at(i) == '-';
    ++i;
  }

  // Step 1: both digit runs accumulate as one integer, each step rounded.
  Extended digits = 0;
  int fraction_digits = 0;
  bool any_part = false;
  while (IsDigit(at(i))) {
    digits = digits * 10 + (at(i) - '0');
    any_part = true;
    ++i;
  }
  if (i < end && text[i] == separator) {
    any_part = true;
    ++i;
    while (IsDigit(at(i))) {
      digits = digits * 10 + (at(i) - '0');
      // Counting stops mattering long before it could overflow an int.
      if (fraction_digits < 1'000'000) ++fraction_digits;
      ++i;
    }
  }
  // A separator alone counts as a number; a sign alone or an exponent alone
  // does not.
  if (!any_part) return {};

  // Step 2: the exponent, with free leading zeros and empty digits meaning 0.
  int exponent = 0;
  if (at(i) == 'E' || at(i) == 'e') {
    ++i;
    bool exponent_negative = false;
    if (at(i) == '+' || at(i) == '-') {
      exponent_negative = at(i) == '-';
      ++i;
    }
    while (IsDigit(at(i))) {
      exponent = exponent * 10 + (at(i) - '0');
      if (exponent > kMaxExponent) return {};
      ++i;
    }
    if (exponent_negative) exponent = -exponent;
  }

  while (at(i) == ' ') ++i;
  if (i != end) return {};

  // Step 3: scale, then reject what left the extended range or could not be
  // formed at all: digits that overflowed, divided by a factor that did too,
  // give infinity over infinity.
  Extended value = ScaleByPowerOfTen(digits, exponent - fraction_digits);
  if (!std::isfinite(value)) return {};
  return {negative ? -value : value, true};
}

Extended StrToFloat(std::string_view text, char separator) {
  const FloatParseResult parsed = ParseFloat(text, separator);
  if (!parsed.ok) throw NotAFloat(text);
  return parsed.value;
}

Extended StrToFloat(std::string_view text) { return StrToFloat(text, DecimalSeparator); }

}  // namespace quorvix
