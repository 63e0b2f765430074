#include "search/str_to_int.h"

#include <gtest/gtest.h>

#include <optional>

#include "search/errors.h"

namespace quorvix {
namespace {

struct IntCase {
  const char* text;
  std::optional<std::int32_t> value;
};

// clang-format off
const IntCase kIntCases[] = {
    {"96",            96},
    {"  96",          96},           // leading blanks are skipped
    {"96 ",           std::nullopt}, // nothing may follow, not even a blank
    {"+96",           96},
    {"-96",           -96},
    {"00096",         96},
    {"2147483647",    2147483647},
    {"2147483648",    std::nullopt},
    {"-2147483648",   -2147483647 - 1},
    {"-2147483649",   std::nullopt},
    {"99999999999999999999", std::nullopt},
    // Hexadecimal: five prefixes, either case, a 32-bit pattern.
    {"$60",           96},
    {"x60",           96},
    {"X60",           96},
    {"0x60",          96},
    {"0X60",          96},
    {"$ff",           255},
    {"$FFFFFFFF",     -1},
    {"$80000000",     -2147483647 - 1},
    {"$000000001",    1},            // leading zeros do not count
    {"$100000000",    std::nullopt}, // nine significant digits
    {"  $60",         96},
    {"-$60",          std::nullopt}, // no sign before a prefix
    {"+$60",          std::nullopt},
    {"$",             std::nullopt},
    {"0x",            std::nullopt},
    {"$G",            std::nullopt},
    {"0",             0},
    {"-0",            0},
    // Not integers.
    {"",              std::nullopt},
    {"   ",           std::nullopt},
    {"+",             std::nullopt},
    {"-",             std::nullopt},
    {"9 6",           std::nullopt},
    {"96.0",          std::nullopt},
    {"1e2",           std::nullopt},
    {"\t96",          std::nullopt},
    {"９６",          std::nullopt},
};
// clang-format on

TEST(ParseInt, ReadsDecimalAndHexadecimalTexts) {
  for (const IntCase& row : kIntCases) {
    EXPECT_EQ(ParseInt(row.text), row.value) << "text \"" << row.text << "\"";
  }
}

TEST(StrToInt, QuotesTheWholeTextOnFailure) {
  for (const char* text : {"", " 96 ", "-$60"}) {
    try {
      StrToInt(text);
      ADD_FAILURE() << "accepted \"" << text << "\"";
    } catch (const EConvertError& error) {
      EXPECT_EQ(std::string(error.what()), "'" + std::string(text) + "' は整数ではありません");
    }
  }
  EXPECT_EQ(StrToInt(" $60"), 96);
}

}  // namespace
}  // namespace quorvix
