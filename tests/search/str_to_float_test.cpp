#include "search/str_to_float.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "search/decimal_separator.h"
#include "search/errors.h"

namespace quorvix {
namespace {

struct ParseCase {
  std::string text;
  char separator;
  bool ok;
  Extended value;
};

// "1." and 5200 zeros: the digits overflow to infinity, and so does the
// third scaling factor, 10^5120. With 4940 zeros only the digits do. With
// 1500 neither: every zero counts, and 1501 rounded steps of the digits,
// then the rounded divisions by 10^28, 10^448 and 10^1024 (in exact
// rationals) leave 1 - 5 * 2^-64, which is 1 in binary64.
const std::string kOneThenZeros5200 = "1." + std::string(5200, '0');
const std::string kOneThenZeros4940 = "1." + std::string(4940, '0');
const std::string kOneThenZeros1500 = "1." + std::string(1500, '0');

// Long texts are named by their start and length in failure messages.
std::string Quoted(const std::string& text) {
  if (text.size() <= 40) return '"' + text + '"';
  return '"' + text.substr(0, 20) + "...\" (" + std::to_string(text.size()) + " bytes)";
}

// clang-format off
const ParseCase kParseCases[] = {
    // Plain numbers, blanks (spaces only) around them, signs.
    {"0",               '.', true,  0},
    {"11794",           '.', true,  11794},
    {"10.245",          '.', true,  10.245L},
    {"   12   ",        '.', true,  12},
    {"+5",              '.', true,  5},
    {"-5",              '.', true,  -5},
    {"007.50",          '.', true,  7.5L},
    // Either digit run may be empty; a separator alone is 0.
    {"5.",              '.', true,  5},
    {".5",              '.', true,  0.5L},
    {".",               '.', true,  0},
    {"-.",              '.', true,  0},
    {" +. ",            '.', true,  0},
    {"+ .",             '.', false, 0},
    // Exponents: empty digits mean 0, leading zeros are free, 4999 is the top.
    {"5E",              '.', true,  5},
    {"5e+",             '.', true,  5},
    {"5E-",             '.', true,  5},
    {"1E3",             '.', true,  1000},
    {"1e0003",          '.', true,  1000},
    {"2.5E-3",          '.', true,  0.0025L},
    {".E5",             '.', true,  0},
    {"1E-4999",         '.', true,  0},
    {"0E4999",          '.', true,  0},
    {"1E4932",          '.', true,  1e4932L},
    {"1E-5000",         '.', false, 0},
    {"1E5000",          '.', false, 0},
    {"1E99999999999",   '.', false, 0},
    {"1E4933",          '.', false, 0},  // beyond the extended range
    {kOneThenZeros1500, '.', true,  1 - 5 * 0x1p-64L},
    {kOneThenZeros4940, '.', false, 0},  // the digits alone are beyond it
    {kOneThenZeros5200, '.', false, 0},  // infinity over infinity: no value
    // Not numbers.
    {"",                '.', false, 0},
    {"   ",             '.', false, 0},
    {"+",               '.', false, 0},
    {"-",               '.', false, 0},
    {"E5",              '.', false, 0},
    {"e",               '.', false, 0},
    {"- 5",             '.', false, 0},
    {"\t1",             '.', false, 0},
    {"1\t",             '.', false, 0},
    {"1.2.3",           '.', false, 0},
    {"1 000",           '.', false, 0},
    {"1e5.5",           '.', false, 0},
    {"1E+-5",           '.', false, 0},
    {"0x10",            '.', false, 0},
    {"1.5x",            '.', false, 0},
    {"inf",             '.', false, 0},
    {"nan",             '.', false, 0},
    {"５",              '.', false, 0},
    // The separator is the one given, never a fixed ".".
    {"10,7",            ',', true,  10.7L},
    {"10.7",            ',', false, 0},
    {"1,5E2",           ',', true,  150},
    {",",               ',', true,  0},
    {"10,7",            '.', false, 0},
};
// clang-format on

TEST(ParseFloat, ReadsTheDocumentedSyntax) {
  for (const ParseCase& row : kParseCases) {
    const FloatParseResult parsed = ParseFloat(row.text, row.separator);
    EXPECT_EQ(parsed.ok, row.ok) << "text " << Quoted(row.text) << " separator " << row.separator;
    if (row.ok && parsed.ok) {
      EXPECT_EQ(parsed.value, row.value) << "text " << Quoted(row.text);
    }
  }
}

TEST(ParseFloat, KeepsTheSignOfZeroAndTinyValues) {
  EXPECT_TRUE(std::signbit(ParseFloat("-0", '.').value));
  // Below the normal range the value becomes subnormal, not an error.
  const FloatParseResult tiny = ParseFloat("1E-4940", '.');
  ASSERT_TRUE(tiny.ok);
  EXPECT_GT(tiny.value, 0);
  EXPECT_EQ(std::fpclassify(tiny.value), FP_SUBNORMAL);
}

TEST(ParseFloat, LeavesTheCallersFloatingPointModeAndNoFlags) {
  for (const char* text : {"1E-4999", "1E4933", "0.1", "1E-4940", "x"}) {
    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    std::feraiseexcept(FE_INEXACT);
    const FloatParseResult parsed = ParseFloat(text, '.');
    EXPECT_EQ(std::fegetround(), FE_UPWARD) << text;
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << text;
    std::fesetround(FE_TONEAREST);
    if (std::string(text) == "0.1") {
      // Rounded to nearest although the caller rounds upward.
      EXPECT_EQ(parsed.value, 0.1L);
    }
  }
}

TEST(StrToFloat, UsesDecimalSeparatorAndQuotesTheWholeTextOnFailure) {
  DecimalSeparator = ',';
  EXPECT_EQ(StrToFloat("10,7"), 10.7L);
  try {
    StrToFloat(" 10.7 ");
    ADD_FAILURE() << "10.7 read with a comma separator";
  } catch (const EConvertError& error) {
    EXPECT_STREQ(error.what(), "' 10.7 ' は浮動小数点数ではありません");
  }
  DecimalSeparator = '.';
  EXPECT_THROW(StrToFloat(""), EConvertError);
}

// Random texts of at most 19 written digits with |decimal exponent| <= 27:
// each is one exact integer and one exact power of ten, so the result must
// be the extended value nearest to the text, as the C library's strtold
// (correctly rounded) gives it.
TEST(ParseFloat, IsCorrectlyRoundedForNineteenDigitsAndSmallExponents) {
  std::mt19937_64 random(20261215);
  std::uniform_int_distribution<int> digit(0, 9);
  for (int trial = 0; trial < 200000; ++trial) {
    const int digit_count = 1 + static_cast<int>(random() % 19);
    const int fraction_digits = static_cast<int>(random() % (digit_count + 1));
    const int decimal_exponent = static_cast<int>(random() % 55) - 27;
    const int written_exponent = decimal_exponent + fraction_digits;

    std::string text = random() % 4 == 0 ? "-" : "";
    text += std::string(random() % 3, '0');  // leading zeros are free
    for (int i = 0; i < digit_count; ++i) {
      if (i == digit_count - fraction_digits) text += '.';
      text += static_cast<char>('0' + digit(random));
    }
    if (written_exponent != 0 || random() % 2 == 0) text += "e" + std::to_string(written_exponent);

    const FloatParseResult parsed = ParseFloat(text, '.');
    ASSERT_TRUE(parsed.ok) << text;
    ASSERT_EQ(parsed.value, std::strtold(text.c_str(), nullptr)) << text;
  }
}

}  // namespace
}  // namespace quorvix
