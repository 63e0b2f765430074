#include "cli/exact/nearest.h"

#include <queue>

#include "cli/exact/passing_range.h"

namespace quorvix::plan {

bool Nearer(const NearestCandidate& a, const NearestCandidate& b) {
  // |ea| / ra < |eb| / rb  <=>  |ea| * rb < |eb| * ra; both below 2^126.
  const Int128 left = static_cast<Int128>(Magnitude(a.error_times_r)) * b.r;
  const Int128 right = static_cast<Int128>(Magnitude(b.error_times_r)) * a.r;
  if (left != right) return left < right;
  if (a.r != b.r) return a.r < b.r;
  return a.n < b.n;
}

std::vector<NearestCandidate> NearestCandidates(const SearchInputs& inputs, std::int64_t from,
                                                std::int64_t to, std::int64_t count,
                                                const RowFilters& filters,
                                                const std::function<void(std::int64_t)>& on_r) {
  const Int128 per_n = static_cast<Int128>(inputs.StdHz) * inputs.Multiplier;
  const RRange range = PhaseDetectorPassingRange(inputs, filters, from, to);
  // The K nearest so far, the farthest of them on top: memory follows K.
  std::priority_queue<NearestCandidate, std::vector<NearestCandidate>, decltype(&Nearer)> kept(
      &Nearer);
  for (std::int64_t r = range.from; r <= range.to; ++r) {
    if (on_r) on_r(r);
    const Int128 wanted_times_r = static_cast<Int128>(inputs.LocalHz) * r;
    const Int128 floor_n = FloorDivide(wanted_times_r, per_n);
    for (const Int128 n : {floor_n, floor_n + 1}) {
      if (n == 0 || (n == floor_n + 1 && floor_n * per_n == wanted_times_r)) continue;
      // An output shows once, at the smallest R that passes: any smaller
      // multiple of its reduced ratio was nearer still, so it was met first.
      const Ratio output = ReducedRatio(n, r);
      const MultipleRange k = PassingMultiples(output, range, filters);
      if (k.Empty() || k.first * output.den != r) continue;
      const NearestCandidate candidate{r, n, per_n * n - wanted_times_r, k.last - k.first};
      if (static_cast<std::int64_t>(kept.size()) < count) {
        kept.push(candidate);
      } else if (Nearer(candidate, kept.top())) {
        kept.pop();
        kept.push(candidate);
      }
    }
  }
  std::vector<NearestCandidate> nearest(kept.size());
  for (auto slot = nearest.rbegin(); slot != nearest.rend(); ++slot) {
    *slot = kept.top();
    kept.pop();
  }
  return nearest;
}

}  // namespace quorvix::plan
