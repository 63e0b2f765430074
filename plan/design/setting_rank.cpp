#include "plan/design/setting_rank.h"

namespace quorvix::plan {
namespace {

// Below 0 when a < b, exactly (denominators above 0).
int Compare(const Ratio& a, const Ratio& b) {
  const Int128 left = a.num * b.den;
  const Int128 right = b.num * a.den;
  return left < right ? -1 : left > right ? 1 : 0;
}

}  // namespace

bool RanksBefore(RankOrder rank, const RankKey& a, const RankKey& b) {
  const int pd = Compare(a.pd_hz, b.pd_hz);
  const int offset = Compare(a.boundary_offset_hz, b.boundary_offset_hz);
  const int first = rank == RankOrder::NoiseFirst ? pd : offset;
  const int second = rank == RankOrder::NoiseFirst ? offset : pd;
  if (first != 0) return first > 0;
  if (second != 0) return second > 0;
  return a.order < b.order;
}

}  // namespace quorvix::plan
