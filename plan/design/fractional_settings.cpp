#include "plan/design/fractional_settings.h"

#include <algorithm>
#include <queue>

#include "plan/design/spur_offsets.h"

namespace quorvix::plan {
namespace {

bool Within(Int128 value, std::int64_t from, std::int64_t to) { return value >= from && value <= to; }

}  // namespace

bool FractionalIntegerPasses(const Combination& combination, const RowFilters& filters, Int128 integer,
                             const Prescaler*& prescaler) {
  const ChipProfile& chip = *combination.chip;
  prescaler = nullptr;
  const std::int64_t low = chip.frac_n_min.value_or(chip.prescalers.empty() ? chip.n_min : 1);
  const std::int64_t high = std::min(chip.frac_n_max.value_or(chip.n_max), chip.n_max);
  if (!Within(integer, low, high)) return false;
  if (filters.n_min && integer < *filters.n_min) return false;
  if (filters.n_max && integer > *filters.n_max) return false;
  if (chip.prescalers.empty()) return true;
  for (std::size_t i = 0; i < chip.prescalers.size(); ++i) {
    const Prescaler& candidate = chip.prescalers[i];
    if (!(combination.prescalers & (1u << i))) continue;
    if (Within(integer, candidate.frac_n_min.value_or(candidate.n_min), candidate.n_max.value_or(chip.n_max))) {
      prescaler = &candidate;
      return true;
    }
  }
  return false;
}

CombinationSettings::CombinationSettings(const Combination& combination, std::size_t order,
                                         const DesignLimits& limits)
    : combination_(combination), order_(order), limits_(limits), path_hz_(combination.PathHz()) {
  const ChipProfile* chip = combination.chip;
  const bool fractional = chip && chip->modulus && chip->n_step == 1 && combination.ratio.num != 0;
  fractional_ = fractional ? RRangeOf(path_hz_, chip, limits, LoopMode::FractionalN) : RRange{1, 0};
  r_ = fractional_.from;
  last_ = fractional_.to;
  if (!combination.k.Empty()) {
    if (fractional_.Empty()) {
      r_ = combination.R(combination.k.first);
      last_ = combination.R(combination.k.last);
    } else {
      r_ = std::min<std::int64_t>(r_, combination.R(combination.k.first));
      last_ = std::max<std::int64_t>(last_, combination.R(combination.k.last));
    }
  }
}

bool CombinationSettings::IntegerAllowed(std::int64_t r) const {
  const Int128 den = combination_.ratio.den;
  if (combination_.k.Empty() || r % den != 0) return false;
  const Int128 k = r / den;
  return k >= combination_.k.first && k <= combination_.k.last && combination_.Allows(k);
}

std::optional<FractionalSetting> CombinationSettings::At(std::int64_t r) const {
  FractionalSetting setting;
  setting.combination = &combination_;
  setting.order = order_;
  setting.r = r;
  setting.n = ReducedRatio(combination_.ratio.num * r, combination_.ratio.den);
  const ChipProfile* chip = combination_.chip;
  if (setting.n.den == 1) {
    // FRAC = 0 is integer-N, under integer-N limits only.
    if (!IntegerAllowed(r)) return std::nullopt;
    setting.prescaler = chip ? chip->PrescalerFor(setting.n.num, combination_.prescalers) : nullptr;
  } else {
    if (r < fractional_.from || r > fractional_.to) return std::nullopt;
    setting.words = ExactWords(*chip->modulus, setting.n);
    if (!setting.words ||
        !FractionalIntegerPasses(combination_, limits_.filters, setting.words->integer, setting.prescaler)) {
      return std::nullopt;
    }
  }
  setting.pd_hz = ReducedRatio(path_hz_.num, path_hz_.den * r);
  setting.vco_hz = VcoHz(combination_);
  setting.boundary_offset_hz = OffsetFromNearestMultiple(setting.vco_hz, setting.pd_hz);
  setting.reference_offset_hz = OffsetFromNearestMultiple(setting.vco_hz, {combination_.inputs.StdHz, 1});
  return setting;
}

std::optional<FractionalSetting> CombinationSettings::Next() {
  while (r_ <= last_) {
    if (auto setting = At(r_++)) return setting;
  }
  return std::nullopt;
}

bool ListedBefore(const FractionalSetting& a, const FractionalSetting& b) {
  const Int128 pd_left = a.pd_hz.num * b.pd_hz.den;
  const Int128 pd_right = b.pd_hz.num * a.pd_hz.den;
  if (pd_left != pd_right) return pd_left > pd_right;
  const Int128 ibs_left = a.boundary_offset_hz.num * b.boundary_offset_hz.den;
  const Int128 ibs_right = b.boundary_offset_hz.num * a.boundary_offset_hz.den;
  if (ibs_left != ibs_right) return ibs_left > ibs_right;
  return a.order < b.order;
}

void ForEachFractionalSetting(const std::vector<Combination>& combinations, const DesignLimits& limits,
                              const std::function<bool(const FractionalSetting&)>& row) {
  std::vector<CombinationSettings> cursors;
  cursors.reserve(combinations.size());
  // The heap's "less" puts the setting listed first on top.
  const auto after = [](const FractionalSetting& a, const FractionalSetting& b) { return ListedBefore(b, a); };
  std::priority_queue<FractionalSetting, std::vector<FractionalSetting>, decltype(after)> next(after);
  for (std::size_t i = 0; i < combinations.size(); ++i) {
    cursors.emplace_back(combinations[i], i, limits);
    if (auto setting = cursors.back().Next()) next.push(*setting);
  }
  // Within one combination f_PD falls strictly as R rises, so each one's
  // next setting comes after its current one and the merge stays ordered.
  while (!next.empty()) {
    const FractionalSetting setting = next.top();
    next.pop();
    if (!row(setting)) return;
    if (auto following = cursors[setting.order].Next()) next.push(*following);
  }
}

}  // namespace quorvix::plan
