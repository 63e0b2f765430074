#include "search/search_inputs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "search/decimal_separator.h"
#include "search/errors.h"

namespace quorvix {
namespace {

// Long texts are named by their start and length in failure messages.
std::string Abbreviated(const std::string& text) {
  if (text.size() <= 40) return text;
  return text.substr(0, 20) + "... (" + std::to_string(text.size()) + " bytes)";
}

struct InputsCase {
  std::string local;
  const char* multiplier;
  const char* std_mhz;
  std::int64_t local_hz;
  std::int64_t multiplier_value;
  std::int64_t std_hz;
};

// clang-format off
const InputsCase kInputsCases[] = {
    {"11794",       "96",         "10",       11794000000LL,  96,          10000000},
    // Up to six decimals give their exact hertz; a seventh rounds at the
    // extended product, which is not always the even neighbour.
    {"10.245",      "1",          "1",        10245000,       1,           1000000},
    {"8.0559845",   "1",          "1",        8055985,        1,           1000000},
    {"10.0000005",  "1",          "1",        10000000,       1,           1000000},
    {"0.0000004",   "1",          "0.0000006", 0,             1,           1},
    // The scaling factors apply one at a time, each rounded: 10^2 then 10^32
    // here, where one factor of 10^34 ends on 500002.
    {"0.5000015000000000000000000000000000", "1", "1", 500001, 1,           1000000},
    // The three factors in their order, 10^(e mod 32), 10^(32 * ((e div 32)
    // mod 16)), 10^(512 * (e div 512)): 10^10, 10^64, 10^512 for e = 586.
    // Each of the five other orders ends on 16541822192.
    {"16541.8221915" + std::string(579, '0'), "1", "1", 16541822191LL, 1,  1000000},
    // Multiplier forms.
    {"1",           " 96",        "1",        1000000,        96,          1000000},
    {"1",           "$60",        "1",        1000000,        96,          1000000},
    {"1",           "x60",        "1",        1000000,        96,          1000000},
    {"1",           "0X60",       "1",        1000000,        96,          1000000},
    {"1",           "$FFFFFFFF",  "1",        1000000,        -1,          1000000},
    {"1",           "-2147483648","1",        1000000,        -2147483648LL, 1000000},
    // The ends of the hertz range.
    {"9223372036854.7758", "1",   "1",        9223372036854775800LL, 1,    1000000},
    {"-9223372036854.775808", "1", "1",       INT64_MIN,      1,           1000000},
    {"-11794",      "96",         "-10",      -11794000000LL, 96,          -10000000},
    {".",           "0",          "5E",       0,              0,           5000000},
};
// clang-format on

TEST(ReadSearchInputs, ReadsHertzMegahertzAndMultiplier) {
  for (const InputsCase& row : kInputsCases) {
    const SearchInputs inputs = ReadSearchInputs(row.local, row.multiplier, row.std_mhz);
    const std::string where = Abbreviated(row.local) + " / " + row.multiplier + " / " + row.std_mhz;
    EXPECT_EQ(inputs.LocalHz, row.local_hz) << where;
    EXPECT_EQ(inputs.Multiplier, row.multiplier_value) << where;
    EXPECT_EQ(inputs.StdHz, row.std_hz) << where;
  }
}

TEST(ReadSearchInputs, MegahertzAreTheExtendedValueRoundedToBinary64) {
  // 5.985846 rounds differently straight to binary64 than through extended.
  const SearchInputs inputs = ReadSearchInputs("5.985846", "1", "5.985846");
  EXPECT_EQ(inputs.LocalMHz, static_cast<double>(5.985846L));
  EXPECT_NE(inputs.LocalMHz, 5.985846);
  EXPECT_EQ(inputs.StdMHz, inputs.LocalMHz);
  EXPECT_EQ(inputs.LocalHz, 5985846);
}

enum class Raised { Convert, InvalidOp };

struct FailureCase {
  std::string local;
  const char* multiplier;
  const char* std_mhz;
  Raised raised;
  std::string message;
};

// Its digits overflow to infinity and so does the third scaling factor: a
// text that has no value is not a number, never an invalid operation.
const std::string kOneThenZeros5200 = "1." + std::string(5200, '0');

// clang-format off
// The boxes are read in order and the first failure wins, so later boxes,
// bad as they may be, are never reached.
const FailureCase kFailureCases[] = {
    {"x",      "",    "",     Raised::Convert,   "'x' は浮動小数点数ではありません"},
    {"",       "96",  "10",   Raised::Convert,   "'' は浮動小数点数ではありません"},
    {"1",      "",    "x",    Raised::Convert,   "'' は整数ではありません"},
    {"1",      "96 ", "x",    Raised::Convert,   "'96 ' は整数ではありません"},
    {"1",      "-$60","x",    Raised::Convert,   "'-$60' は整数ではありません"},
    {"1",      "96",  " 1x",  Raised::Convert,   "' 1x' は浮動小数点数ではありません"},
    {"1E4933", "x",   "x",    Raised::Convert,   "'1E4933' は浮動小数点数ではありません"},
    {kOneThenZeros5200, "x", "x", Raised::Convert, "'" + kOneThenZeros5200 + "' は浮動小数点数ではありません"},
    {"1E13",   "x",   "x",    Raised::InvalidOp, "不正な浮動小数点数演算命令"},
    {"-1E13",  "x",   "x",    Raised::InvalidOp, "不正な浮動小数点数演算命令"},
    {"1E4930", "x",   "x",    Raised::InvalidOp, "不正な浮動小数点数演算命令"},
    {"9223372036854.776", "x", "x", Raised::InvalidOp, "不正な浮動小数点数演算命令"},
    // Exactly 2^63 - 1/2 at extended precision: the tie rounds to the even
    // 2^63, one past the range.
    {"9223372036854.775807", "x", "x", Raised::InvalidOp, "不正な浮動小数点数演算命令"},
    {"1",      "96",  "1E13", Raised::InvalidOp, "不正な浮動小数点数演算命令"},
};
// clang-format on

TEST(ReadSearchInputs, StopsAtTheFirstFailure) {
  for (const FailureCase& row : kFailureCases) {
    const std::string where = Abbreviated(row.local) + " / " + row.multiplier + " / " + row.std_mhz;
    try {
      ReadSearchInputs(row.local, row.multiplier, row.std_mhz);
      ADD_FAILURE() << "no error for " << where;
    } catch (const EConvertError& error) {
      EXPECT_EQ(row.raised, Raised::Convert) << where;
      EXPECT_EQ(error.Message(), row.message) << where;
    } catch (const EInvalidOp& error) {
      EXPECT_EQ(row.raised, Raised::InvalidOp) << where;
      EXPECT_EQ(error.Message(), row.message) << where;
    }
  }
}

// The planner marks the field of a reading error by the text being read.
TEST(ReadSearchInputs, NamesTheTextItWasReading) {
  struct Row {
    const char* local;
    const char* multiplier;
    const char* std_mhz;
    InputText failed;
  };
  // clang-format off
  const Row rows[] = {
      {"x",                    "96", "10",   InputText::Local},
      {"9223372036854.775807", "96", "10",   InputText::Local},       // hertz beyond the range
      {"11794",                "x",  "10",   InputText::Multiplier},
      {"11794",                "96", "x",    InputText::Std},
      {"1",                    "96", "1E13", InputText::Std},
  };
  // clang-format on
  for (const Row& row : rows) {
    InputText reading = InputText::Local;
    EXPECT_ANY_THROW(ReadSearchInputs(row.local, row.multiplier, row.std_mhz, '.', &reading)) << row.local;
    EXPECT_EQ(reading, row.failed) << row.local << " / " << row.multiplier << " / " << row.std_mhz;
  }
}

TEST(ReadSearchInputs, FollowsTheDecimalSeparator) {
  DecimalSeparator = ',';
  EXPECT_EQ(ReadSearchInputs("10,7", "1", "1").LocalHz, 10700000);
  EXPECT_THROW(ReadSearchInputs("10.7", "1", "1"), EConvertError);
  DecimalSeparator = '.';
  EXPECT_EQ(ReadSearchInputs("10.7", "1", "1").LocalHz, 10700000);
}

}  // namespace
}  // namespace quorvix
