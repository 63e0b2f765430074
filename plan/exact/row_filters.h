// Which rows are listed: bounds on the phase detector and on N.
#pragma once

#include <cstdint>
#include <optional>

#include "search/extended.h"
#include "search/wide_int.h"

namespace quorvix::plan {

struct RowFilters {
  std::optional<double> pd_min_khz;
  std::optional<double> pd_max_khz;
  std::optional<std::int64_t> n_min;
  std::optional<std::int64_t> n_max;

  // Whether the phase detector matters, so callers can skip forming it.
  bool BoundsPhaseDetector() const { return pd_min_khz || pd_max_khz; }

  // `pd_khz` is PhaseDetectorKhz of the row's R, in every mode.
  bool PassesPhaseDetector(Extended pd_khz) const {
    if (pd_min_khz && pd_khz < *pd_min_khz) return false;
    return !(pd_max_khz && pd_khz > *pd_max_khz);
  }

  bool Passes(Extended pd_khz, Int128 n) const {
    if (!PassesPhaseDetector(pd_khz)) return false;
    if (n_min && n < *n_min) return false;
    if (n_max && n > *n_max) return false;
    return true;
  }

  bool operator==(const RowFilters&) const = default;
};

}  // namespace quorvix::plan
