#include "plan/registers/chosen_row.h"

#include <optional>

#include "plan/design/design_run.h"
#include "plan/design/fractional_settings.h"
#include "plan/design/highest_pd_first.h"
#include "plan/exact/rational_text.h"
#include "plan/plan_inputs.h"
#include "plan/registers/register_encode.h"
#include "search/number_text.h"

namespace quorvix::plan {
namespace {

RegisterRow RowOf(const Combination& combination, std::int64_t r, Int128 integer, const Prescaler* prescaler,
                  const std::optional<FractionalWords>& words) {
  if (combination.output_multiplier != 1) {
    throw RegisterValueError("the row takes the output ×" + IntToStr(combination.output_multiplier) +
                             ", which no register field sets");
  }
  RegisterRow row;
  row.r = r;
  row.path = combination.path;
  row.output_divider = combination.divider;
  row.divided_feedback = combination.divided_feedback;
  if (!prescaler) prescaler = combination.chip->PrescalerFor(integer, combination.prescalers);
  if (prescaler) row.prescaler = prescaler->name;
  row.integer = integer;
  row.fraction = words;
  return row;
}

std::string RowText(const RegisterRow& row) {
  std::string text = "R " + IntToStr(row.r) + ", INT " + Int128Text(row.integer);
  if (const auto& words = row.fraction) {
    text += ", FRAC " + Int128Text(words->frac) + ", MOD " + Int128Text(words->mod);
    if (words->frac2 != 0) text += ", FRAC2 " + Int128Text(words->frac2) + ", MOD2 " + Int128Text(words->mod2);
  }
  if (!row.prescaler.empty()) text += ", prescaler " + row.prescaler;
  return text;
}

}  // namespace

ChosenRow ChooseRow(const PlanRequest& request, const ChipSet& chips, std::int64_t row_number) {
  RequestField failed = RequestField::General;
  const InputGrid inputs = PlanInputGrid(request, request.local_text, failed);
  const DesignLimits limits = PlanLimits(request, chips);
  SpaceOptions options;
  options.keep_without_rows = request.fractional;
  const DesignSpace space = CombinationsOf(inputs, limits, options);
  std::int64_t seen = 0;
  std::optional<ChosenRow> chosen;
  const auto take = [&](const Combination& combination, RegisterRow row) {
    chosen = ChosenRow{combination.chip, std::move(row), {combination.inputs.StdHz, 1}, ""};
    chosen->description = "row " + IntToStr(row_number) + ": " +
                          CombinationName(combination, limits, request.decimal_separator) + "; " + RowText(chosen->row);
  };
  if (request.fractional) {
    ForEachFractionalSetting(space.combinations, limits, request.rank, [&](const FractionalSetting& setting) {
      const Ratio& offset = setting.boundary_offset_hz;
      if (request.ibs_min_hz && offset.num < Int128{*request.ibs_min_hz} * offset.den) return true;
      if (++seen < row_number) return true;
      const Int128 integer = setting.words ? setting.words->integer : setting.n.num;
      take(*setting.combination, RowOf(*setting.combination, setting.r, integer, setting.prescaler, setting.words));
      return false;
    });
  } else {
    ForEachHighestPdFirst(space.combinations, [&](const Combination& combination, Int128 k) {
      if (++seen < row_number) return true;
      take(combination, RowOf(combination, combination.R(k), combination.N(k), nullptr, std::nullopt));
      return false;
    });
  }
  if (!chosen) {
    throw RegisterValueError("--registers: the plan has " + IntToStr(seen) + (seen == 1 ? " row" : " rows") +
                             ", no row " + IntToStr(row_number));
  }
  return *chosen;
}

}  // namespace quorvix::plan
