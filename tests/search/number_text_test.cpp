#include "search/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "search/decimal_separator.h"

namespace quorvix {
namespace {

struct TextCase {
  Extended value;
  const char* text;
};

// clang-format off
const TextCase kTextCases[] = {
    // The documented examples.
    {0.0001L,                  "0.0001"},
    {0.000015L,                "1.5E-5"},
    {100,                      "100"},
    {999999999999999.0L,       "999999999999999"},
    {999999999999999.5L,       "1E15"},
    {1e15L,                    "1E15"},
    {123456789012345678.0L,    "1.23456789012346E17"},
    {2.384185791015625e-7L,    "2.38418579101563E-7"},
    {2.0L / 3,                 "0.666666666666667"},
    {-1.5e-10L,                "-1.5E-10"},
    // Zero of either sign.
    {0.0L,                     "0"},
    {-0.0L,                    "0"},
    // Layout boundaries: plain for exponents 1..15 and -3..0.
    {123456789012345.0L,       "123456789012345"},
    {1234567890123456.0L,      "1.23456789012346E15"},
    {1.5L,                     "1.5"},
    {0.5L,                     "0.5"},
    {0.000123L,                "0.000123"},
    {0.0000123L,               "1.23E-5"},
    {120,                      "120"},
    {-42,                      "-42"},
    {12.5L,                    "12.5"},
    {1e100L,                   "1E100"},
    {-1.5e-100L,               "-1.5E-100"},
    // Half away from zero at the 15th digit, with the carry out of the first.
    {0.9999999999999995L,      "1"},
    {-0.9999999999999995L,     "-1"},
    {1.000000000000005L,       "1.00000000000001"},
    {1.000000000000004L,       "1"},
    {99999999999999.95L,       "100000000000000"},
    // Integers and 64-bit extremes.
    {9223372036854775807.0L,   "9.22337203685478E18"},
    {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
    {std::numeric_limits<double>::max(),        "1.79769313486232E308"},
};
// clang-format on

TEST(FloatToStr, FormatsFifteenSignificantDigits) {
  for (const TextCase& row : kTextCases) {
    EXPECT_EQ(FloatToStr(row.value, '.'), row.text) << "value " << static_cast<double>(row.value);
  }
}

TEST(FloatToStr, UsesTheDecimalSeparator) {
  DecimalSeparator = ',';
  EXPECT_EQ(FloatToStr(0.5L), "0,5");
  EXPECT_EQ(FloatToStr(-1.5e-10L), "-1,5E-10");
  EXPECT_EQ(FloatToStr(122.854166666667L), "122,854166666667");
  DecimalSeparator = '.';
  EXPECT_EQ(FloatToStr(0.5L), "0.5");
}

TEST(IntToStr, CoversTheWholeSignedRange) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(480), "480");
  EXPECT_EQ(IntToStr(-5897), "-5897");
  EXPECT_EQ(IntToStr(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
  EXPECT_EQ(IntToStr(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

// The 15-digit decimal nearest to x, halves away from zero, from the C
// library's exact expansion; digits 16 to 18 of that expansion come back in
// `tail`.
std::string ExactFifteenDigits(double x, int& tail) {
  char expansion[128];
  std::snprintf(expansion, sizeof expansion, "%.80e", std::fabs(x));
  std::string digits = std::string(1, expansion[0]) + std::string(expansion + 2, 80);
  const int exponent = std::atoi(std::strchr(expansion, 'e') + 1);
  tail = std::stoi(digits.substr(15, 3));
  std::uint64_t fifteen = std::stoull(digits.substr(0, 15));
  if (digits[15] >= '5') ++fifteen;
  return (x < 0 ? "-" : "") + std::to_string(fifteen) + "e" + std::to_string(exponent - 14);
}

// Random binary64 values between 2^-33 and 2^60 of either sign, where the
// scaling power of ten is exact: the text must be the correctly rounded one
// unless digits 16 to 18 sit at 499 or 500, where the extended scaling
// decides. The texts are compared by value, which is exact for 15 digits.
TEST(FloatToStr, MatchesTheExactDecimalExpansion) {
  std::mt19937_64 random(15122026);
  std::uniform_real_distribution<double> binary_exponent(-33, 60);
  int compared = 0;
  for (int trial = 0; trial < 200000; ++trial) {
    double x = std::exp2(binary_exponent(random));
    // Spread the significand over all 53 bits, not only what exp2 gives.
    x = std::nextafter(x, 0.0) + static_cast<double>(random() % 4096) * std::ldexp(x, -52);
    if (random() % 2 == 0) x = -x;
    int tail = 0;
    const std::string expected = ExactFifteenDigits(x, tail);
    if (tail == 499 || tail == 500) continue;
    const std::string shown = FloatToStr(x, '.');
    ASSERT_EQ(std::strtold(shown.c_str(), nullptr), std::strtold(expected.c_str(), nullptr))
        << "x = " << x << " shown " << shown << " expected " << expected;
    ++compared;
  }
  EXPECT_GT(compared, 190000) << "too few values outside the 499/500 band";
}

}  // namespace
}  // namespace quorvix
