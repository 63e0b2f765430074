// --nearest: the closest achievable outputs, exactly.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "plan_run.h"
#include "planner.h"

namespace quorvix::plan {
namespace {

using testing::Columns;
using testing::Lines;
using testing::Plan;
using testing::PlanRun;
using testing::Split;

using Row = std::vector<std::string>;

// The csv rows after the header.
std::vector<Row> CsvRows(const PlanRun& run) {
  std::vector<Row> rows;
  for (const std::string& line : Lines(run.out)) {
    if (line.starts_with("r,") || line.starts_with("local_mhz,")) continue;
    rows.push_back(Split(line, ','));
  }
  return rows;
}

// A wanted output no R reaches exactly: each value computed by hand from
// the rationals (R, N): PD = 10^7 / (1000 R) kHz, VCO = 10^7 N / (10^6 R)
// MHz, output = 96 VCO, error = output - 11794000100 Hz.
TEST(Nearest, ListsTheClosestOutputsWithExactErrors) {
  const PlanRun run = Plan({"--nearest", "5", "--format", "csv", "--", "11794.0001", "96", "10"});
  ASSERT_EQ(run.status, kExitRan) << run.err;
  EXPECT_EQ(Lines(run.out)[0], "r,n,pd_khz,vco_mhz,output_mhz,error_hz,error_ppm");
  // clang-format off
  const std::vector<Row> expected = {
      {"16327", "200584", "0.612482391131255", "122.854167942672", "11794.000122496", "22.496", "0.00190745"},
      {"15847", "194687", "0.631034265160598", "122.854167981321", "11794.000126207", "26.207", "0.00222205"},
      {"15367", "188790", "0.650745103143099", "122.854168022386", "11794.000130149", "30.149", "0.0025563"},
      {"14887", "182893", "0.671727010143078", "122.854168066098", "11794.000134345", "34.345", "0.00291211"},
      {"14407", "176996", "0.694107031304227", "122.854168112723", "11794.000138821", "38.821", "0.00329162"},
  };
  // clang-format on
  EXPECT_EQ(CsvRows(run), expected);

  const PlanRun table = Plan({"--nearest", "5", "--", "11794.0001", "96", "10"});
  const std::vector<std::string> lines = Lines(table.out);
  ASSERT_EQ(lines.size(), 1 + 5 + 2u);
  EXPECT_EQ(Columns(lines[0]), (Row{"R", "N", "PD", "(kHz)", "VCO", "(MHz)", "Output", "(MHz)",
                                    "Error", "(Hz)", "Error", "(ppm)"}));
  EXPECT_EQ(lines[6], "the 5 nearest outputs for R up to 16384");
  EXPECT_EQ(lines[7], "no exact ratio below R = 16384: the smallest exact R is 9600000");
}

// 1.25 MHz from 1 MHz, x1: exact at R 4; at R 3, N 4 misses by 1/12 MHz;
// five candidates tie at 1/4 MHz and come by R, then N.
TEST(Nearest, ExactHitsShowZeroAndTiesGoBySmallerRThenN) {
  const PlanRun run = Plan({"--nearest", "7", "--to", "4", "--format", "csv", "1.25", "1", "1"});
  ASSERT_EQ(run.status, kExitRan) << run.err;
  std::vector<Row> r_n_error;
  for (const Row& row : CsvRows(run)) r_n_error.push_back({row[0], row[1], row[5], row[6]});
  // clang-format off
  const std::vector<Row> expected = {
      {"4", "5", "0", "0"},
      {"3", "4", "83333.333", "66666.7"},
      {"1", "1", "-250000.000", "-200000"},
      {"2", "2", "-250000.000", "-200000"},
      {"2", "3", "250000.000", "200000"},
      {"3", "3", "-250000.000", "-200000"},
      {"1", "2", "750000.000", "600000"},
  };
  // clang-format on
  EXPECT_EQ(r_n_error, expected);
}

TEST(Nearest, NeverOffersAZeroN) {
  // N would round to 0 at every R up to 100: only N = 1 is offered.
  const PlanRun run = Plan({"--nearest", "3", "--to", "100", "--format", "csv", "0.1", "96", "10"});
  ASSERT_EQ(run.status, kExitRan) << run.err;
  for (const Row& row : CsvRows(run)) EXPECT_EQ(row[1], "1") << row[0];
  EXPECT_EQ(CsvRows(run).front()[0], "100");  // the largest R misses least
}

TEST(Nearest, FiltersAndJson) {
  const PlanRun run = Plan({"--nearest", "3", "--format", "json", "--n-min", "100000", "--pd-max",
                            "0.7", "--", "11794.0001", "96", "10"});
  ASSERT_EQ(run.status, kExitRan) << run.err;
  const nlohmann::json rows = nlohmann::json::parse(run.out);
  ASSERT_EQ(rows.size(), 3u);
  for (const auto& row : rows) {
    EXPECT_GE(row["n"].get<long long>(), 100000);
    EXPECT_LE(row["pd_khz"].get<double>(), 0.7);
    EXPECT_GT(row["error_hz"].get<double>(), 0);
  }
  EXPECT_EQ(rows[0]["r"].get<long long>(), 16327);
}

TEST(Nearest, ErrorsAsTheListingRaisesThem) {
  struct Case {
    std::vector<std::string> inputs;
    std::string message;
  };
  const Case cases[] = {
      {{"11794", "0", "10"}, "0 による浮動小数点数除算.\n"},
      {{"0", "0", "10"}, "不正な浮動小数点数演算命令.\n"},
      {{"11794", "96", "0"}, "0 による浮動小数点数除算.\n"},
      {{"x", "96", "10"}, "'x' は浮動小数点数ではありません.\n"},
  };
  for (const Case& row : cases) {
    std::vector<std::string> args = {"--nearest", "3", "--"};
    args.insert(args.end(), row.inputs.begin(), row.inputs.end());
    const PlanRun run = Plan(args);
    EXPECT_EQ(run.status, kExitStopped) << row.message;
    EXPECT_EQ(run.err, row.message);
  }
  EXPECT_EQ(Plan({"--nearest", "0", "1", "1", "1"}).status, 2);
}

}  // namespace
}  // namespace quorvix::plan
