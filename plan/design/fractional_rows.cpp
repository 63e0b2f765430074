#include "plan/design/fractional_rows.h"

#include "plan/exact/rational_text.h"
#include "search/hertz.h"
#include "search/number_text.h"

namespace quorvix::plan {
namespace {

std::string KhzText(const Ratio& hz) { return SignificantDecimalText(hz.num, hz.den * kHzPerKhz, 15); }

}  // namespace

FractionalColumns FractionalColumnsOf(const std::vector<const ChipProfile*>& chips,
                                      std::optional<double> fom_dbc_hz) {
  FractionalColumns shown;
  shown.design = DesignColumnsOf(chips, fom_dbc_hz);
  bool mixed = false;
  for (const ChipProfile* chip : chips) {
    if (!chip->modulus) continue;
    const FractionalModulus::Kind kind = chip->modulus->kind;
    shown.second_fraction = shown.second_fraction || kind == FractionalModulus::Kind::FixedAndSecond;
    mixed = mixed || (shown.kind && *shown.kind != kind);
    shown.kind = kind;
  }
  if (mixed) shown.kind.reset();
  return shown;
}

Column VcoColumn() { return {"vco_mhz", "VCO (MHz)", 18}; }

std::string VcoCell(const FractionalSetting& setting) {
  const Ratio& vco = setting.vco_hz;
  return SignificantDecimalText(vco.num, vco.den * kHzPerMHz, 15);
}

std::vector<Column> FractionalRowColumns(const FractionalColumns& shown) {
  std::vector<Column> columns = CombinationColumns(shown.design);
  columns.push_back(VcoColumn());
  columns.push_back({"pd_khz", "PD (kHz)", 18});
  columns.push_back({"r", "R", 10});
  const std::vector<Column> words = FractionalWordColumns(shown);
  columns.insert(columns.end(), words.begin(), words.end());
  return columns;
}

std::vector<Column> FractionalWordColumns(const FractionalColumns& shown) {
  using Kind = FractionalModulus::Kind;
  std::vector<Column> columns;
  columns.push_back({"mode", "Mode", 6, ColumnKind::Text});
  columns.push_back({"int", "INT", 8});
  const bool dual = shown.kind == Kind::FixedAndSecond;
  const bool ratio = shown.kind == Kind::Ratio;
  columns.push_back({"frac", dual ? "FRAC1" : ratio ? "NUM" : "FRAC", 10});
  columns.push_back({"mod", dual ? "MOD1" : ratio ? "DEN" : "MOD", 10});
  if (shown.second_fraction) {
    columns.push_back({"frac2", "FRAC2", 8});
    columns.push_back({"mod2", "MOD2", 8});
  }
  columns.push_back({"ibs_khz", "IBS (kHz)", 18});
  columns.push_back({"spacing_hz", "f_PD/MOD (Hz)", 18});
  columns.push_back({"ref_offset_khz", "Ref. off. (kHz)", 18});
  if (shown.design.prescaler) columns.push_back({"prescaler", "Presc.", 6, ColumnKind::Text});
  if (shown.design.noise) columns.push_back({"noise_dbc_hz", "Noise (dBc/Hz)", 14});
  return columns;
}

Cells FractionalRowCells(const FractionalColumns& shown, const FractionalSetting& setting) {
  const Combination& combination = *setting.combination;
  Cells cells = CombinationCells(shown.design, combination);
  cells.push_back(VcoCell(setting));
  cells.push_back(PdKhzText(combination, setting.r));
  cells.push_back(IntToStr(setting.r));
  AppendFractionalWordCells(shown, setting, cells);
  return cells;
}

void AppendFractionalWordCells(const FractionalColumns& shown, const FractionalSetting& setting, Cells& cells) {
  const Combination& combination = *setting.combination;
  if (const auto& words = setting.words) {
    cells.push_back("frac-N");
    cells.push_back(Int128Text(words->integer));
    cells.push_back(Int128Text(words->frac));
    cells.push_back(Int128Text(words->mod));
    const bool second = combination.chip->modulus->kind == FractionalModulus::Kind::FixedAndSecond;
    if (shown.second_fraction) {
      cells.push_back(second ? Int128Text(words->frac2) : "");
      cells.push_back(second ? Int128Text(words->mod2) : "");
    }
  } else {
    cells.push_back("int-N");
    cells.push_back(Int128Text(setting.n.num));
    cells.push_back("0");
    cells.push_back("");
    if (shown.second_fraction) {
      cells.push_back("");
      cells.push_back("");
    }
  }
  cells.push_back(KhzText(setting.boundary_offset_hz));
  if (setting.words) {
    const Ratio spacing = ReducedRatio(setting.pd_hz.num, setting.pd_hz.den * setting.words->Resolution());
    cells.push_back(SignificantDecimalText(spacing.num, spacing.den, 15));
  } else {
    cells.push_back("");
  }
  cells.push_back(KhzText(setting.reference_offset_hz));
  if (shown.design.prescaler) cells.push_back(setting.prescaler ? setting.prescaler->name : "");
  if (shown.design.noise) {
    const double n = static_cast<double>(setting.n.num) / static_cast<double>(setting.n.den);
    cells.push_back(NoiseCell(shown.design, combination, setting.r, n));
  }
}

}  // namespace quorvix::plan
