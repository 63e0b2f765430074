#include "plan/design/design_rows.h"

#include <cstdio>

#include "plan/design/phase_noise.h"
#include "plan/error_text.h"
#include "plan/exact/rational_text.h"
#include "search/candidate.h"
#include "search/hertz.h"
#include "search/number_text.h"

namespace quorvix::plan {
namespace {


std::string FeedbackText(const Combination& combination) {
  return combination.divided_feedback ? "divided" : "vco";
}

std::string MHzText(std::int64_t hz) { return SignificantDecimalText(hz, kHzPerMHz, 15); }

std::string PdKhzText(const Combination& combination, std::int64_t r) {
  return FloatToStr(PhaseDetectorKhz(PhaseDetectorMHz(combination.inputs, r)), '.');
}

// What names a combination: multiplier, reference, [D, feedback point].
std::vector<Column> CombinationColumns(const DesignColumns& shown) {
  std::vector<Column> columns = {{"multiplier", "Mult", 5}, {"std_mhz", "STD (MHz)", 12}};
  if (shown.chip) {
    columns.push_back({"divider", "D", 4});
    columns.push_back({"feedback", "N counts", 8, ColumnKind::Text});
  }
  return columns;
}

Cells CombinationCells(const DesignColumns& shown, const Combination& combination) {
  Cells cells = {IntToStr(combination.inputs.Multiplier), FloatToStr(combination.inputs.StdMHz, '.')};
  if (shown.chip) {
    cells.push_back(IntToStr(combination.divider));
    cells.push_back(FeedbackText(combination));
  }
  return cells;
}

}  // namespace

std::vector<Column> CommonRKeyColumns(const DesignColumns& shown) {
  std::vector<Column> columns = CombinationColumns(shown);
  columns.push_back({"pd_khz", "PD (kHz)", 18});
  columns.push_back({"r", "R", 10});
  return columns;
}

Cells CommonRKeyCells(const DesignColumns& shown, const Combination& combination, std::int64_t r) {
  Cells cells = CombinationCells(shown, combination);
  cells.push_back(PdKhzText(combination, r));
  cells.push_back(IntToStr(r));
  return cells;
}

std::vector<Column> DesignRowColumns(const DesignColumns& shown) {
  std::vector<Column> columns = CombinationColumns(shown);
  columns.push_back({"vco_mhz", "VCO (MHz)", 18});
  columns.push_back({"pd_khz", "PD (kHz)", 18});
  columns.push_back({"n", "N", 10});
  columns.push_back({"r", "R", 10});
  if (shown.prescaler) columns.push_back({"prescaler", "Presc.", 6, ColumnKind::Text});
  if (shown.fom_dbc_hz) columns.push_back({"noise_dbc_hz", "Noise (dBc/Hz)", 14});
  return columns;
}

Cells DesignRowCells(const DesignColumns& shown, const Combination& combination, Int128 k) {
  const std::int64_t r = combination.R(k);
  const Int128 n = combination.N(k);
  const Ratio vco = VcoHz(combination);
  Cells cells = CombinationCells(shown, combination);
  cells.push_back(SignificantDecimalText(vco.num, vco.den * kHzPerMHz, 15));
  cells.push_back(PdKhzText(combination, r));
  cells.push_back(Int128Text(n));
  cells.push_back(IntToStr(r));
  if (shown.prescaler) cells.push_back(combination.prescaler);
  if (shown.fom_dbc_hz) {
    // N from the phase detector to the PLL output: N·Df/D.
    const double pll_n = static_cast<double>(n) * static_cast<double>(combination.feedback_divider) /
                         static_cast<double>(combination.divider);
    const double pd_hz = static_cast<double>(combination.inputs.StdHz) / static_cast<double>(r);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f",
                  InBandPhaseNoise(*shown.fom_dbc_hz, pd_hz, pll_n, combination.inputs.Multiplier));
    cells.push_back(text);
  }
  return cells;
}

std::string ChipLine(const ChipProfile& chip) {
  std::string line = "chip " + Printable(chip.name) + ": R " + IntToStr(chip.r_min) + "–" + IntToStr(chip.r_max);
  if (chip.prescalers.empty()) {
    line += ", N " + IntToStr(chip.n_min) + "–" + IntToStr(chip.n_max);
  } else {
    line += ", N up to " + IntToStr(chip.n_max) + " (";
    for (std::size_t i = 0; i < chip.prescalers.size(); ++i) {
      const Prescaler& prescaler = chip.prescalers[i];
      line += (i == 0 ? "" : ", ") + Printable(prescaler.name) + " from " + IntToStr(prescaler.n_min);
      if (prescaler.vco_max_hz) line += " up to " + MHzText(*prescaler.vco_max_hz) + " MHz";
    }
    line += ")";
  }
  line += ", PD up to " + MHzText(chip.pd_max_hz) + " MHz";
  if (chip.pd_min_hz) line += " from " + MHzText(*chip.pd_min_hz) + " MHz";
  line += std::string(chip.internal_vco ? ", VCO " : ", RF input ") + MHzText(chip.vco_min_hz) +
          "–" + MHzText(chip.vco_max_hz) + " MHz, dividers ";
  for (std::size_t i = 0; i < chip.output_dividers.size(); ++i) {
    line += (i == 0 ? "" : "/") + IntToStr(chip.output_dividers[i]);
  }
  switch (chip.feedback) {
    case Feedback::Vco:
      line += ", N counts the VCO";
      break;
    case Feedback::Divided:
      line += ", N counts the divided output";
      break;
    case Feedback::Selectable:
      line += ", N counts the VCO or the divided output";
      break;
  }
  return line;
}

}  // namespace quorvix::plan
