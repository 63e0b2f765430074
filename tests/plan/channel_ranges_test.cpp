// Channel lists typed with ranges: spelled out exactly, in whole hertz.
#include "plan/channels/channel_ranges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvix::plan {
namespace {

TEST(ChannelRanges, SpellsOutRangesAndKeepsOtherLines) {
  struct Case {
    const char* typed;
    char separator;
    const char* text;  // nullptr: too long to spell out here
    std::vector<std::uint64_t> lines;
  };
  // clang-format off
  const Case cases[] = {
    {"11794",                                 '.', "11794\n",                   {1}},
    {"5725 to 5735 step 5\n11794",            '.', "5725\n5730\n5735\n11794\n", {1, 1, 1, 2}},
    {"5725 TO 5736 Step 5\n",                 '.', "5725\n5730\n5735\n",        {1, 1, 1}},
    {"1,5 to 1,5000014 step 0,000001",        ',', "1,5\n1,500001\n",           {1, 1}},
    {"0.1 to 0.3 step 0.1",                   '.', "0.1\n0.2\n0.3\n",           {1, 1, 1}},
    {"-2 to 2 step 2\r\n",                    '.', "-2\n0\n2\n",                {1, 1, 1}},
    {"x\n\n7 to 7 step 1",                    '.', "x\n\n7\n",                  {1, 2, 3}},
    {"",                                      '.', "\n",                        {1}},
    {"5725 to 5730",                          '.', "5725 to 5730\n",            {1}},  // no step: not a range
    {"1 step 2 to 3",                         '.', "1 step 2 to 3\n",           {1}},
    // (1099999 - 1000000) Hz / 1 Hz + 1: the limit itself.
    {"1 to 1.099999 step 0.000001",           '.', nullptr,                     std::vector<std::uint64_t>(100'000, 1)},
  };
  // clang-format on
  for (const Case& c : cases) {
    const ChannelExpansion expansion = ExpandChannelRanges(c.typed, c.separator);
    ASSERT_TRUE(expansion.channels) << c.typed;
    if (c.text) {
      EXPECT_EQ(expansion.channels->text, c.text) << c.typed;
    }
    EXPECT_EQ(expansion.channels->source_lines, c.lines) << c.typed;
  }
}

TEST(ChannelRanges, NamesTheTypedLineOfABadRange) {
  struct Case {
    const char* typed;
    std::uint64_t line;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
    {"1\n5 to x step 1",               2, "three numbers in MHz"},
    {"5 to 6 step x",                  1, "three numbers in MHz"},
    {"5 to 6 step 0.0000004",          1, "at least 1 Hz"},
    {"6 to 5 step 1",                  1, "TO is below FROM"},
    {"0 to 1 step 0.000001",           1, "more than 100000 channels"},
    {"-9e12 to 9e12 step 1",           1, "more than 100000 channels"},
  };
  // clang-format on
  for (const Case& c : cases) {
    const ChannelExpansion expansion = ExpandChannelRanges(c.typed, '.');
    ASSERT_TRUE(expansion.error) << c.typed;
    EXPECT_EQ(expansion.error->line, c.line) << c.typed;
    EXPECT_NE(expansion.error->message.find(c.why), std::string::npos) << expansion.error->message;
  }
}

}  // namespace
}  // namespace quorvix::plan
