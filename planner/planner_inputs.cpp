#include "planner/planner_inputs.h"

#include <algorithm>

#include "plan/exact/rational_text.h"
#include "search/hertz.h"
#include "search/number_text.h"

namespace quorvix::planner {

using plan::RequestField;

// clang-format off
const std::vector<TextField> kTextFields = {
    {"local_mhz",      &PlannerInputs::local,       RequestField::Local,       "Wanted output (MHz)",          "11794"},
    {"channels",       &PlannerInputs::channels,    RequestField::Channels,    "Channel list",                 ""},
    {"multipliers",    &PlannerInputs::multipliers, RequestField::Multipliers, "Multipliers",                  "96, or a list: 1/2/4/8"},
    {"references_mhz", &PlannerInputs::references,  RequestField::References,  "References (MHz)",             "10, or a list: 10/100"},
    {"chip",           &PlannerInputs::chip,        RequestField::Chip,        "Chip",                         ""},
    {"chip_file",      &PlannerInputs::chip_file,   RequestField::ChipFile,    "Chip file",                    ""},
    {"r_from",         &PlannerInputs::r_from,      RequestField::From,        "R from",                       "1"},
    {"r_to",           &PlannerInputs::r_to,        RequestField::To,          "R to",                         "16384"},
    {"pd_min_khz",     &PlannerInputs::pd_min_khz,  RequestField::PdMin,       "Phase detector minimum (kHz)", "none"},
    {"pd_max_khz",     &PlannerInputs::pd_max_khz,  RequestField::PdMax,       "Phase detector maximum (kHz)", "none"},
    {"n_min",          &PlannerInputs::n_min,       RequestField::NMin,        "N minimum",                    "none"},
    {"n_max",          &PlannerInputs::n_max,       RequestField::NMax,        "N maximum",                    "none"},
    {"vco_min_mhz",    &PlannerInputs::vco_min_mhz, RequestField::VcoMin,      "VCO minimum (MHz)",            "none"},
    {"vco_max_mhz",    &PlannerInputs::vco_max_mhz, RequestField::VcoMax,      "VCO maximum (MHz)",            "none"},
    {"fom_dbc_hz",     &PlannerInputs::fom_dbc_hz,  RequestField::Fom,         "Figure of merit (dBc/Hz)",     "-221: adds the noise estimate"},
    {"rows",           &PlannerInputs::rows,        RequestField::First,       "Rows at most",                 "1000"},
    {"nearest",        &PlannerInputs::nearest,     RequestField::Nearest,     "Nearest outputs",              "10"},
};
// clang-format on

const std::vector<FlagInput> kFlagInputs = {
    {"use_channels", &PlannerInputs::use_channels},
    {"nearest_always", &PlannerInputs::nearest_always},
    {"common_r", &PlannerInputs::common_r},
    {"fractional", &PlannerInputs::fractional},
};

bool IsChipLimit(plan::RequestField field) {
  switch (field) {
    case RequestField::From:
    case RequestField::To:
    case RequestField::PdMin:
    case RequestField::PdMax:
    case RequestField::NMin:
    case RequestField::NMax:
    case RequestField::VcoMin:
    case RequestField::VcoMax:
    case RequestField::Fom: return true;
    default: return false;
  }
}

namespace {

// Hertz as exact decimal text in `unit` hertz: (32000000, 1000) -> "32000".
std::string Exactly(std::int64_t hz, std::int64_t unit, char separator) {
  std::string text = plan::SignificantDecimalText(hz, unit, 19);
  std::replace(text.begin(), text.end(), '.', separator);
  return text;
}

}  // namespace

PlannerInputs LimitsOf(const plan::ChipProfile* chip, char separator) {
  PlannerInputs limits;
  if (!chip) return limits;
  limits.r_from = IntToStr(chip->r_min);
  limits.r_to = IntToStr(chip->r_max);
  if (chip->pd_min_hz) limits.pd_min_khz = Exactly(*chip->pd_min_hz, kHzPerKhz, separator);
  limits.pd_max_khz = Exactly(chip->pd_max_hz, kHzPerKhz, separator);
  // The smallest N of any prescaler: every one is usable at the lowest VCO.
  limits.n_min = IntToStr(chip->LowestN());
  limits.n_max = IntToStr(chip->n_max);
  limits.vco_min_mhz = Exactly(chip->vco_min_hz, kHzPerMHz, separator);
  limits.vco_max_mhz = Exactly(chip->vco_max_hz, kHzPerMHz, separator);
  if (chip->fom_dbc_hz) limits.fom_dbc_hz = FloatToStr(*chip->fom_dbc_hz, separator);
  return limits;
}

}  // namespace quorvix::planner
