#include "plan/design/combination.h"

#include <algorithm>

#include "plan/error_text.h"
#include "plan/exact/rational_text.h"
#include "search/hertz.h"
#include "search/number_text.h"

namespace quorvix::plan {
namespace {


std::string MHzText(Int128 hz) { return SignificantDecimalText(hz, kHzPerMHz, 15); }

// num / den (den > 0) against a whole-hertz bound.
bool Below(const Ratio& value, std::int64_t bound) { return value.num < Int128{bound} * value.den; }
bool Above(const Ratio& value, std::int64_t bound) { return value.num > Int128{bound} * value.den; }

// The feedback points a chip offers at divider D: (Df, divided?).
std::vector<std::pair<std::int64_t, bool>> FeedbackPoints(const ChipProfile* chip,
                                                          std::int64_t divider) {
  const std::int64_t divided =
      chip && chip->feedback_divider_max ? std::min(divider, *chip->feedback_divider_max) : divider;
  if (!chip || chip->feedback == Feedback::Vco || divider == 1) return {{1, false}};
  if (chip->feedback == Feedback::Divided) return {{divided, true}};
  return {{1, false}, {divided, true}};
}

// R from the range, the chip's counter and every phase-detector bound.
RRange RRangeOf(const SearchInputs& inputs, const DesignLimits& limits) {
  RRange range{limits.from, limits.to};
  if (const ChipProfile* chip = limits.chip) {
    range.from = std::max(range.from, chip->r_min);
    range.to = std::min(range.to, chip->r_max);
    // StdHz / R <= pd_max  <=>  R >= StdHz / pd_max, and the other way round.
    range.from = std::max<std::int64_t>(
        range.from, static_cast<std::int64_t>(CeilDivide(inputs.StdHz, chip->pd_max_hz)));
    if (chip->pd_min_hz) {
      range.to = std::min<std::int64_t>(
          range.to, static_cast<std::int64_t>(FloorDivide(inputs.StdHz, *chip->pd_min_hz)));
    }
  }
  if (range.Empty()) return range;
  return PhaseDetectorPassingRange(inputs, limits.filters, range.from, range.to);
}

}  // namespace

Ratio VcoHz(const Combination& combination) {
  return ReducedRatio(static_cast<Int128>(combination.inputs.LocalHz) * combination.divider,
                      combination.inputs.Multiplier);
}

DesignSpace CombinationsOf(const std::vector<SearchInputs>& inputs, const DesignLimits& limits) {
  DesignSpace space;
  const std::vector<std::int64_t> dividers =
      limits.chip ? limits.chip->output_dividers : std::vector<std::int64_t>{1};
  for (const SearchInputs& input : inputs) {
    // The reference alone sets it: the same for every divider and feedback point.
    const RRange r_range = RRangeOf(input, limits);
    bool any_in_range = false;
    bool any_counted = false;  // a prescaler can count some in-range VCO
    for (const std::int64_t divider : dividers) {
      Combination combination;
      combination.inputs = input;
      combination.divider = divider;
      const Ratio vco = VcoHz(combination);
      if ((limits.vco_min_hz && Below(vco, *limits.vco_min_hz)) ||
          (limits.vco_max_hz && Above(vco, *limits.vco_max_hz))) {
        continue;
      }
      any_in_range = true;
      for (const auto& [feedback_divider, divided] : FeedbackPoints(limits.chip, divider)) {
        combination.feedback_divider = feedback_divider;
        combination.divided_feedback = divided;
        combination.ratio =
            ReducedRatio(static_cast<Int128>(input.LocalHz) * divider,
                         static_cast<Int128>(input.StdHz) * input.Multiplier * feedback_divider);
        RowFilters n_bounds;
        n_bounds.n_min = limits.filters.n_min;
        n_bounds.n_max = limits.filters.n_max;
        combination.prescaler.clear();
        if (const ChipProfile* chip = limits.chip) {
          // The prescaler sees what N counts: the VCO over Df.
          const auto counted_hz = static_cast<std::int64_t>(CeilDivide(vco.num, vco.den * feedback_divider));
          const auto smallest = chip->SmallestN(counted_hz);
          if (!smallest) continue;
          any_counted = true;
          n_bounds.n_min = std::max(n_bounds.n_min.value_or(smallest->n_min), smallest->n_min);
          n_bounds.n_max = std::min(n_bounds.n_max.value_or(chip->n_max), chip->n_max);
          combination.prescaler = smallest->prescaler;
        }
        combination.k = combination.ratio.num == 0 || r_range.Empty()
                            ? MultipleRange{1, 0}
                            : PassingMultiples(combination.ratio, r_range, n_bounds);
        space.combinations.push_back(combination);
      }
    }
    if (any_in_range && limits.chip && !any_counted) {
      std::string prescalers;
      for (const Prescaler& prescaler : limits.chip->prescalers) {
        prescalers += (prescalers.empty() ? "" : ", ") + Printable(prescaler.name) +
                      (prescaler.vco_max_hz ? " up to " + MHzText(*prescaler.vco_max_hz) + " MHz" : "");
      }
      space.left_out.push_back({input, "no prescaler can count the VCO (" + prescalers + ")"});
    }
    if (!any_in_range) {
      const Ratio vco = ReducedRatio(input.LocalHz, input.Multiplier);
      std::string range = limits.vco_min_hz ? MHzText(*limits.vco_min_hz) : "0";
      range += "–" + (limits.vco_max_hz ? MHzText(*limits.vco_max_hz) : std::string("∞"));
      const std::string vco_text = SignificantDecimalText(vco.num, vco.den * kHzPerMHz, 15);
      space.left_out.push_back(
          {input, dividers.size() > 1
                      ? "VCO " + vco_text + " MHz × D is outside " + range + " MHz for every divider"
                      : "VCO " + vco_text + " MHz is outside " + range + " MHz"});
    }
  }
  return space;
}

}  // namespace quorvix::plan
