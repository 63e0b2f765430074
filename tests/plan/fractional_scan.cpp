#include "tests/plan/fractional_scan.h"

#include <algorithm>
#include <optional>

namespace quorvix::plan::testing {
namespace {

Int128 Common(Int128 a, Int128 b) {
  if (a < 0) a = -a;
  while (b != 0) {
    const Int128 rest = a % b;
    a = b;
    b = rest;
  }
  return a;
}

// A non-negative rational in lowest terms.
struct Q {
  Int128 n = 0;
  Int128 d = 1;
};
Q Make(Int128 n, Int128 d) {
  const Int128 g = Common(n, d);
  return {n / g, d / g};
}
Q Times(Q a, Q b) { return Make(a.n * b.n, a.d * b.d); }
Q Over(Q a, Q b) { return Make(a.n * b.d, a.d * b.n); }
bool Less(Q a, Q b) { return a.n * b.d < b.n * a.d; }
bool LessOrEqual(Q a, Q b) { return !Less(b, a); }
Q Whole(Int128 value) { return {value, 1}; }

// The smallest m in [low, high] that makes value·m whole, by trying each.
std::optional<Int128> FirstWholeMultiplier(Q value, Int128 low, Int128 high) {
  for (Int128 m = low; m <= high; ++m) {
    if ((value.n * m) % value.d == 0) return m;
  }
  return std::nullopt;
}

}  // namespace

std::vector<ScannedSetting> ScanFractional(const ChipProfile& chip, const SearchInputs& inputs,
                                           const ScanLimits& limits, RankOrder rank) {
  struct Found {
    ScannedSetting setting;
    Q pd;
    Q boundary;
  };
  std::vector<Found> found;
  const Q local = Whole(inputs.LocalHz);
  const bool can_double = chip.reference_path.doubler_input_max_hz &&
                          inputs.StdHz <= *chip.reference_path.doubler_input_max_hz;
  // (doubled, halved) in the planner's order; ×2 ÷2 divides as ×1 does.
  std::vector<std::pair<bool, bool>> paths = {{false, false}};
  if (chip.reference_path.divide_by_2) paths.push_back({false, true});
  if (can_double) paths.push_back({true, false});

  for (const std::int64_t divider : chip.output_dividers) {
    const Q vco = Times(local, Whole(divider));
    if (Less(vco, Whole(chip.vco_min_hz)) || Less(Whole(chip.vco_max_hz), vco)) continue;
    std::vector<bool> feedbacks = {false};
    if (divider != 1 && chip.feedback == Feedback::Selectable) feedbacks.push_back(true);
    if (divider != 1 && chip.feedback == Feedback::Divided) feedbacks = {true};
    for (const bool divided : feedbacks) {
      const Q counted = divided ? Over(vco, Whole(divider)) : vco;
      std::vector<const Prescaler*> usable;
      for (const Prescaler& prescaler : chip.prescalers) {
        if (!prescaler.counted_max_hz || LessOrEqual(counted, Whole(*prescaler.counted_max_hz))) {
          usable.push_back(&prescaler);
        }
      }
      if (!chip.prescalers.empty() && usable.empty()) continue;
      for (const auto& [doubled, halved] : paths) {
        for (std::int64_t r = std::max(limits.from, chip.r_min); r <= std::min(limits.to, chip.r_max); ++r) {
          const Q pd = Make(Int128{inputs.StdHz} * (doubled ? 2 : 1), Int128{r} * (halved ? 2 : 1));
          const Q n = Over(counted, pd);
          ScannedSetting setting;
          setting.divider = divider;
          setting.divided = divided;
          setting.doubled = doubled;
          setting.halved = halved;
          setting.r = r;
          const bool user_low = !limits.n_min || n.n / n.d >= *limits.n_min;
          const bool user_high = !limits.n_max || n.n / n.d <= *limits.n_max;
          if (!user_low || !user_high || n.n / n.d > chip.n_max) continue;
          if (n.d == 1) {
            // Integer-N: its own phase-detector and N limits.
            if (Less(Whole(chip.pd_max_hz), pd) || (chip.pd_min_hz && Less(pd, Whole(*chip.pd_min_hz)))) continue;
            const Prescaler* chosen = nullptr;
            bool counts = chip.prescalers.empty() && n.n >= chip.n_min;
            for (const Prescaler* prescaler : usable) {
              if (n.n >= prescaler->n_min && n.n <= prescaler->n_max.value_or(chip.n_max)) {
                chosen = prescaler;
                counts = true;
                break;
              }
            }
            if (!counts) continue;
            setting.integer_n = true;
            setting.integer = n.n;
            setting.prescaler = chosen ? chosen->name : "";
          } else {
            if (!chip.modulus) continue;
            const std::int64_t pd_max = chip.frac_pd_max_hz ? *chip.frac_pd_max_hz : chip.pd_max_hz;
            const auto pd_min = chip.frac_pd_min_hz ? chip.frac_pd_min_hz : chip.pd_min_hz;
            if (Less(Whole(pd_max), pd) || (pd_min && Less(pd, Whole(*pd_min)))) continue;
            const Int128 integer = n.n / n.d;
            const std::int64_t int_low = chip.frac_n_min ? *chip.frac_n_min : chip.prescalers.empty() ? chip.n_min : 1;
            const std::int64_t int_high = chip.frac_n_max ? *chip.frac_n_max : chip.n_max;
            if (integer < int_low || integer > int_high) continue;
            const Prescaler* chosen = nullptr;
            for (const Prescaler* prescaler : usable) {
              const std::int64_t low = prescaler->frac_n_min ? *prescaler->frac_n_min : prescaler->n_min;
              if (integer >= low && integer <= prescaler->n_max.value_or(chip.n_max)) {
                chosen = prescaler;
                break;
              }
            }
            if (!chip.prescalers.empty() && !chosen) continue;
            const Q fraction = Make(n.n - integer * n.d, n.d);
            const FractionalModulus& modulus = *chip.modulus;
            setting.integer = integer;
            if (modulus.kind == FractionalModulus::Kind::FixedAndSecond) {
              // FRAC1 = floor(fraction·MOD1); the rest times MOD2 must be whole.
              const Q scaled = Times(fraction, Whole(modulus.fixed));
              const Int128 frac1 = scaled.n / scaled.d;
              const Q rest = Make(scaled.n - frac1 * scaled.d, scaled.d);
              const auto mod2 = FirstWholeMultiplier(rest, modulus.min, modulus.max);
              if (!mod2) continue;
              setting.frac = frac1;
              setting.mod = modulus.fixed;
              setting.frac2 = rest.n * *mod2 / rest.d;
              setting.mod2 = *mod2;
            } else {
              const auto mod = FirstWholeMultiplier(fraction, modulus.min, modulus.max);
              if (!mod) continue;
              setting.frac = fraction.n * *mod / fraction.d;
              setting.mod = *mod;
            }
            setting.prescaler = chosen ? chosen->name : "";
          }
          // The VCO's distance to the multiples of f_PD either side of it.
          const Q steps = Over(vco, pd);
          const Int128 below = steps.n / steps.d;
          const Q under = Times(Make(steps.n - below * steps.d, steps.d), pd);
          const Q over = Times(Make((below + 1) * steps.d - steps.n, steps.d), pd);
          const Q boundary = Less(over, under) ? over : under;
          setting.boundary_num = boundary.n;
          setting.boundary_den = boundary.d;
          found.push_back({setting, pd, boundary});
        }
      }
    }
  }
  const auto higher_pd = [](const Found& a, const Found& b) { return Less(b.pd, a.pd); };
  const auto larger_boundary = [](const Found& a, const Found& b) { return Less(b.boundary, a.boundary); };
  // Sorted by the second key, then stably by the first.
  if (rank == RankOrder::NoiseFirst) {
    std::stable_sort(found.begin(), found.end(), larger_boundary);
    std::stable_sort(found.begin(), found.end(), higher_pd);
  } else {
    std::stable_sort(found.begin(), found.end(), higher_pd);
    std::stable_sort(found.begin(), found.end(), larger_boundary);
  }
  std::vector<ScannedSetting> settings;
  for (const Found& entry : found) settings.push_back(entry.setting);
  return settings;
}

}  // namespace quorvix::plan::testing
