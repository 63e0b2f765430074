// The closing line of the table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "search/candidate.h"

namespace quorvix::plan {

struct PlanSummary {
  std::int64_t from = 1;
  std::int64_t to = 16384;
  std::int64_t last_r = 0;        // the last R evaluated
  std::int64_t exact_ratios = 0;  // matches evaluated, listed or filtered out
  std::int64_t listed = 0;
  std::optional<CandidateResult> smallest;  // the first match
};

// "34 exact ratios for R 1 to 16384; the smallest, R 480, has N/R = 5897/480"
// with "(12 listed)" when filters hid some and the last R when --first
// stopped the run early; "Ratio was not found in R of <to> or less" when
// nothing matched.
std::string SummaryLine(const PlanSummary& summary);

// N/R in lowest terms, sign on N: ReducedRatio(11794, 960) -> "5897/480".
std::string ReducedRatio(std::int64_t n, std::int64_t r);

}  // namespace quorvix::plan
