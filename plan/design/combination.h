// One way to build the wanted output: a multiplier, a reference, and with a
// chip an output divider and a feedback point; and the exact ratios it
// offers within the limits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plan/chips/chip_profile.h"
#include "plan/exact/passing_range.h"
#include "plan/exact/row_filters.h"
#include "search/search_inputs.h"
#include "search/wide_int.h"

namespace quorvix::plan {

// What every combination must meet: R from --from/--to and the chip's
// counter, the user's filters, the VCO range of the chip or of --vco-min/max.
struct DesignLimits {
  std::int64_t from = 1;
  std::int64_t to = 16384;
  RowFilters filters;
  std::optional<std::int64_t> vco_min_hz;
  std::optional<std::int64_t> vco_max_hz;
  const ChipProfile* chip = nullptr;
  char decimal_separator = '.';  // of the numbers in notes
};

struct Combination {
  SearchInputs inputs;      // LOCAL with this multiplier and reference
  std::int64_t divider = 1;  // D: the chip's VCO over the PLL output
  // Df: N counts VCO / Df (1 when N counts the VCO itself).
  std::int64_t feedback_divider = 1;
  bool divided_feedback = false;
  Ratio ratio;               // N / R in lowest terms: R = k·den, N = k·num
  MultipleRange k;           // the k whose R and N pass every limit
  std::string prescaler;     // the prescaler that allows the smallest N

  std::int64_t R(Int128 k_value) const { return static_cast<std::int64_t>(k_value * ratio.den); }
  Int128 N(Int128 k_value) const { return k_value * ratio.num; }
};

// Why a multiplier and reference gave no combination at all.
struct LeftOut {
  SearchInputs inputs;
  std::string reason;  // "VCO 122.854166666667 MHz × D is outside 2200–4400 MHz for every divider"
};

struct DesignSpace {
  std::vector<Combination> combinations;  // in the order of the lists, D rising
  std::vector<LeftOut> left_out;
};

// Every combination of `inputs` (one per multiplier and reference) with the
// chip's dividers and feedback points whose VCO is in range. StdHz and
// Multiplier must not be 0.
DesignSpace CombinationsOf(const std::vector<SearchInputs>& inputs, const DesignLimits& limits);

// The chip's VCO of a combination, exactly: LocalHz · D / Multiplier hertz.
Ratio VcoHz(const Combination& combination);

}  // namespace quorvix::plan
