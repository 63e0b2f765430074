#include "plan/chips/chip_profile.h"

namespace quorvix::plan {

std::optional<ChipProfile::NMinimum> ChipProfile::SmallestN(std::int64_t counted_hz) const {
  if (prescalers.empty()) return NMinimum{n_min, ""};
  std::optional<NMinimum> smallest;
  for (const Prescaler& prescaler : prescalers) {
    if (prescaler.vco_max_hz && counted_hz > *prescaler.vco_max_hz) continue;
    if (!smallest || prescaler.n_min < smallest->n_min) {
      smallest = NMinimum{prescaler.n_min, prescaler.name};
    }
  }
  return smallest;
}

}  // namespace quorvix::plan
