#include "search/errors.h"

#include <gtest/gtest.h>

namespace quorvix {
namespace {

TEST(MessageForDisplay, AppendsAPeriodAfterAnythingThatSortsAfterIt) {
  struct Row {
    const char* message;
    const char* shown;
  };
  // clang-format off
  const Row rows[] = {
      {"'' は整数ではありません",       "'' は整数ではありません."},
      {"0 による浮動小数点数除算",      "0 による浮動小数点数除算."},
      {"abc",                           "abc."},
      {"abc9",                          "abc9."},
      {"done.",                         "done."},
      {"done ",                         "done "},
      {"(x)",                           "(x)"},
      {"'x'",                           "'x'"},
      {"stop!",                         "stop!"},
      {"a-",                            "a-"},
      {"a/",                            "a/."},
      {"",                              ""},
  };
  // clang-format on
  for (const Row& row : rows) {
    EXPECT_EQ(MessageForDisplay(row.message), row.shown) << row.message;
  }
}

TEST(Errors, CarryTheirMessages) {
  EXPECT_STREQ(EZeroDivide().what(), "0 による浮動小数点数除算");
  EXPECT_STREQ(EInvalidOp().what(), "不正な浮動小数点数演算命令");
  EXPECT_STREQ(EOverflow().what(), "浮動小数点数のオーバーフロー");
  EXPECT_STREQ(NotAFloat(" 1 ").what(), "' 1 ' は浮動小数点数ではありません");
  EXPECT_STREQ(NotAnInteger("").what(), "'' は整数ではありません");
}

}  // namespace
}  // namespace quorvix
