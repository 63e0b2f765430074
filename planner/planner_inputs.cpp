#include "planner/planner_inputs.h"

#include <algorithm>

#include "cli/exact/rational_text.h"
#include "search/decimal_separator.h"
#include "search/number_text.h"

namespace quorvix::planner {

const std::vector<TextInput> kTextInputs = {
    {"local_mhz", &PlannerInputs::local},
    {"channels", &PlannerInputs::channels},
    {"multipliers", &PlannerInputs::multipliers},
    {"references_mhz", &PlannerInputs::references},
    {"chip", &PlannerInputs::chip},
    {"chip_file", &PlannerInputs::chip_file},
    {"r_from", &PlannerInputs::r_from},
    {"r_to", &PlannerInputs::r_to},
    {"pd_min_khz", &PlannerInputs::pd_min_khz},
    {"pd_max_khz", &PlannerInputs::pd_max_khz},
    {"n_min", &PlannerInputs::n_min},
    {"n_max", &PlannerInputs::n_max},
    {"vco_min_mhz", &PlannerInputs::vco_min_mhz},
    {"vco_max_mhz", &PlannerInputs::vco_max_mhz},
    {"fom_dbc_hz", &PlannerInputs::fom_dbc_hz},
    {"rows", &PlannerInputs::rows},
    {"nearest", &PlannerInputs::nearest},
};

const std::vector<FlagInput> kFlagInputs = {
    {"use_channels", &PlannerInputs::use_channels},
    {"nearest_always", &PlannerInputs::nearest_always},
    {"common_r", &PlannerInputs::common_r},
};

namespace {

// Hertz as exact decimal text in `unit` hertz: (32000000, 1000) -> "32000".
std::string Exactly(std::int64_t hz, std::int64_t unit) {
  std::string text = plan::SignificantDecimalText(hz, unit, 19);
  std::replace(text.begin(), text.end(), '.', DecimalSeparator);
  return text;
}

}  // namespace

PlannerInputs LimitsOf(const plan::ChipProfile* chip) {
  PlannerInputs limits;
  if (!chip) return limits;
  limits.r_from = IntToStr(chip->r_min);
  limits.r_to = IntToStr(chip->r_max);
  if (chip->pd_min_hz) limits.pd_min_khz = Exactly(*chip->pd_min_hz, 1000);
  limits.pd_max_khz = Exactly(chip->pd_max_hz, 1000);
  // The smallest N of any prescaler: every one is usable at the lowest VCO.
  limits.n_min = IntToStr(chip->SmallestN(0)->n_min);
  limits.n_max = IntToStr(chip->n_max);
  limits.vco_min_mhz = Exactly(chip->vco_min_hz, 1'000'000);
  limits.vco_max_mhz = Exactly(chip->vco_max_hz, 1'000'000);
  if (chip->fom_dbc_hz) limits.fom_dbc_hz = FloatToStr(*chip->fom_dbc_hz);
  return limits;
}

}  // namespace quorvix::planner
