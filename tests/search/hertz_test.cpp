#include "search/hertz.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvix {
namespace {

TEST(MegahertzTextToHz, RoundsTheExtendedProductAndRefusesWhatDoesNotRead) {
  struct Row {
    std::string text;
    char separator;
    std::optional<std::int64_t> hz;
  };
  // clang-format off
  const Row rows[] = {
      {"10.245",      '.', 10245000},
      {"8.0559845",   '.', 8055985},    // ties to even at the half hertz
      {"1,5",         ',', 1500000},
      {"1,5",         '.', std::nullopt},  // the other separator does not read
      {"x",           '.', std::nullopt},
      {"",            '.', std::nullopt},
      {"1e300",       '.', std::nullopt},  // beyond 64-bit hertz
      {"-0.000001",   '.', -1},
  };
  // clang-format on
  for (const Row& row : rows) EXPECT_EQ(MegahertzTextToHz(row.text, row.separator), row.hz) << row.text;
}

}  // namespace
}  // namespace quorvix
