// --channels: one wanted output a line, from a file or standard input.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "channel_lines.h"
#include "plan_run.h"
#include "planner.h"

namespace quorvix::plan {
namespace {

using testing::Lines;
using testing::Plan;
using testing::PlanRun;

// Blank lines are skipped but counted, so errors name the line in the file.
constexpr const char* kList = "11794\n\nnot a number\n 9600 \r\n11794,5\n10000\n";

std::string WriteList(const std::string& text) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("quorvix-channels-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::ofstream(path) << text;
  return path.string();
}

TEST(ChannelLines, KeepTheNumbersOfTheirLines) {
  std::istringstream in(kList);
  const std::vector<ChannelLine> lines = ReadChannelLines(in);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].number, 1);
  EXPECT_EQ(lines[1].number, 3);
  EXPECT_EQ(lines[1].text, "not a number");
  EXPECT_EQ(lines[2].text, " 9600 ");  // the "\r" of a DOS line end is gone
  EXPECT_EQ(lines[4].number, 6);
}

TEST(Channels, PlanEachLineAndReportBadOnesByNumber) {
  const std::string path = WriteList(kList);
  for (const bool from_stdin : {false, true}) {
    const PlanRun run =
        from_stdin ? Plan({"--channels", "-", "--format", "csv", "--first", "1", "96", "10"}, kList)
                   : Plan({"--channels", path, "--format", "csv", "--first", "1", "96", "10"});
    EXPECT_EQ(run.status, kExitStopped) << "a line failed";
    EXPECT_EQ(run.err,
              "line 3: 'not a number' は浮動小数点数ではありません.\n"
              "line 5: '11794,5' は浮動小数点数ではありません.\n");
    const std::vector<std::string> expected = {
        "local_mhz,vco_mhz,pd_khz,n,r",
        "11794,122.854166666667,20.8333333333333,5897,480",
        "9600,100,10000,10,1",
        "10000,104.166666666667,833.333333333333,125,12",
    };
    EXPECT_EQ(Lines(run.out), expected) << (from_stdin ? "stdin" : "file");
  }
  std::remove(path.c_str());
}

TEST(Channels, TableHasAHeadingPerChannelAndJsonParses) {
  const PlanRun table = Plan({"--channels", "-", "--first", "1", "96", "10"}, "11794\n9600\n");
  ASSERT_EQ(table.status, kExitRan) << table.err;
  const std::vector<std::string> lines = Lines(table.out);
  EXPECT_EQ(lines[0], "line 1: 11794");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "line 2: 9600"), lines.end());

  const PlanRun json =
      Plan({"--channels", "-", "--nearest", "2", "--format", "json", "96", "10"}, "11794\n9600\n");
  ASSERT_EQ(json.status, kExitRan) << json.err;
  const nlohmann::json rows = nlohmann::json::parse(json.out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0]["local_mhz"].get<double>(), 11794);
  EXPECT_EQ(rows[2]["local_mhz"].get<double>(), 9600);
  EXPECT_EQ(rows[2]["error_hz"].get<double>(), 0);
}

TEST(Channels, UsageErrors) {
  EXPECT_EQ(Plan({"--channels", "-", "11794", "96", "10"}).status, 2);  // LOCAL comes from the list
  EXPECT_EQ(Plan({"--channels", "-", "96"}).status, 2);
  const PlanRun missing = Plan({"--channels", "/nonexistent/quorvix/list", "96", "10"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("cannot read the channel list"), std::string::npos);
}

}  // namespace
}  // namespace quorvix::plan
