// The one comparison behind every fractional-N order: a single output's
// settings and a channel list's common phase detectors rank alike.
#pragma once

#include <cstddef>

#include "plan/rank_order.h"
#include "search/wide_int.h"

namespace quorvix::plan {

// What a setting is ranked by, all exact.
struct RankKey {
  Ratio pd_hz;
  Ratio boundary_offset_hz;  // for a channel list, its channels' smallest
  std::size_t order = 0;     // the combination's place in the list given
};

// Whether `a` comes before `b` in `rank`.
//   NoiseFirst:      (20 MHz, 1 kHz) before (10 MHz, 5 MHz)
//   SpurOffsetFirst: (10 MHz, 5 MHz) before (20 MHz, 1 kHz)
// Equal keys of different order: the lower order first.
bool RanksBefore(RankOrder rank, const RankKey& a, const RankKey& b);

}  // namespace quorvix::plan
