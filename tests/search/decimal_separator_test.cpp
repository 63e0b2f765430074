#include "search/decimal_separator.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "search/candidate.h"
#include "search/search_inputs.h"

namespace quorvix {
namespace {

// Locales built for the tests stand in for the user's: de_DE.UTF-8 with a
// comma, ps_AF.UTF-8 with the two-byte U+066B.
class LocaleEnvironment : public ::testing::Test {
 protected:
  void SetUp() override { setenv("LOCPATH", QUORVIX_TEST_LOCALES, 1); }
  void TearDown() override {
    setenv("LC_ALL", "C", 1);
    unsetenv("LC_NUMERIC");
    DecimalSeparator = '.';
  }
  static void Use(const char* lc_all, const char* lc_numeric, const char* lang) {
    for (const auto& [name, value] :
         {std::pair{"LC_ALL", lc_all}, {"LC_NUMERIC", lc_numeric}, {"LANG", lang}}) {
      if (value != nullptr) {
        setenv(name, value, 1);
      } else {
        unsetenv(name);
      }
    }
  }
};

TEST_F(LocaleEnvironment, FollowsTheUsersNumericLocale) {
  struct Row {
    const char* lc_all;
    const char* lc_numeric;
    const char* lang;
    char separator;
  };
  // clang-format off
  const Row rows[] = {
      {"C",           nullptr,       nullptr,       '.'},
      {"de_DE.UTF-8", nullptr,       nullptr,       ','},
      {nullptr,       "de_DE.UTF-8", "C",           ','},
      {nullptr,       nullptr,       "de_DE.UTF-8", ','},
      {"C",           "de_DE.UTF-8", nullptr,       '.'},  // LC_ALL wins
      {"xx_NOWHERE",  nullptr,       nullptr,       '.'},  // cannot be loaded
      {"ps_AF.UTF-8", nullptr,       nullptr,       '.'},  // not one byte
  };
  // clang-format on
  for (const Row& row : rows) {
    Use(row.lc_all, row.lc_numeric, row.lang);
    EXPECT_EQ(LocaleDecimalSeparator(), row.separator)
        << (row.lc_all ? row.lc_all : "-") << " " << (row.lc_numeric ? row.lc_numeric : "-") << " "
        << (row.lang ? row.lang : "-");
  }
}

// Taking the first byte of U+066B would make every text with a fraction a
// conversion failure.
TEST_F(LocaleEnvironment, ATwoByteSeparatorFallsBackToThePoint) {
  Use("ps_AF.UTF-8", nullptr, nullptr);
  ReadDecimalSeparator();
  ASSERT_EQ(DecimalSeparator, '.');
  const SearchInputs inputs = ReadSearchInputs("10.5", "1", "1");
  EXPECT_FALSE(EvaluateCandidate(inputs, 1).Matched);
  EXPECT_TRUE(EvaluateCandidate(inputs, 2).Matched) << "10.5 MHz from 1 MHz is N/R = 21/2";
}

TEST_F(LocaleEnvironment, ReadingAgainPicksUpAChange) {
  Use("C", nullptr, nullptr);
  ReadDecimalSeparator();
  EXPECT_EQ(DecimalSeparator, '.');
  Use("de_DE.UTF-8", nullptr, nullptr);
  EXPECT_EQ(DecimalSeparator, '.') << "only an explicit read changes it";
  ReadDecimalSeparator();
  EXPECT_EQ(DecimalSeparator, ',');
}

}  // namespace
}  // namespace quorvix
