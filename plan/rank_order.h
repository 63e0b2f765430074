// How a fractional-N plan orders its settings.
#pragma once

namespace quorvix::plan {

// NoiseFirst: the highest phase detector (lowest estimated in-band noise),
// then the larger integer-boundary offset. SpurOffsetFirst: the larger
// integer-boundary offset, then the highest phase detector. List order
// breaks what is left.
enum class RankOrder { NoiseFirst, SpurOffsetFirst };

}  // namespace quorvix::plan
