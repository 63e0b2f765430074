#include "nearest.h"

#include <queue>

namespace quorvix::plan {
namespace {

Int128 Magnitude(Int128 value) { return value < 0 ? -value : value; }

// a before b: smaller |error| (compared exactly across different R), then
// smaller R, then smaller N.
bool Nearer(const NearestCandidate& a, const NearestCandidate& b) {
  // |ea| / ra < |eb| / rb  <=>  |ea| * rb < |eb| * ra; both below 2^126.
  const Int128 left = Magnitude(a.error_times_r) * b.r;
  const Int128 right = Magnitude(b.error_times_r) * a.r;
  if (left != right) return left < right;
  if (a.r != b.r) return a.r < b.r;
  return a.n < b.n;
}

// Rounds toward minus infinity, whatever the signs.
Int128 FloorDivide(Int128 num, Int128 den) {
  Int128 quotient = num / den;
  if ((num % den != 0) && ((num < 0) != (den < 0))) --quotient;
  return quotient;
}

bool PassesFilters(const SearchInputs& inputs, const RowFilters& filters, std::int64_t r,
                   Int128 n) {
  const long double pd_khz = filters.BoundsPhaseDetector() ? PhaseDetectorKhz(inputs, r) : 0;
  return filters.Passes(pd_khz, n);
}

}  // namespace

long double PhaseDetectorKhz(const SearchInputs& inputs, std::int64_t r) {
  return static_cast<long double>(inputs.StdHz) / (1000.0L * static_cast<long double>(r));
}

std::vector<NearestCandidate> NearestCandidates(const SearchInputs& inputs, std::int64_t from,
                                                std::int64_t to, std::int64_t count,
                                                const RowFilters& filters,
                                                const std::function<void(std::int64_t)>& on_r) {
  const Int128 per_n = static_cast<Int128>(inputs.StdHz) * inputs.Multiplier;
  // The K nearest so far, the farthest of them on top.
  std::priority_queue<NearestCandidate, std::vector<NearestCandidate>, decltype(&Nearer)> kept(
      &Nearer);
  for (std::int64_t r = from; r <= to; ++r) {
    if (on_r) on_r(r);
    const Int128 wanted_times_r = static_cast<Int128>(inputs.LocalHz) * r;
    const Int128 floor_n = FloorDivide(wanted_times_r, per_n);
    for (const Int128 n : {floor_n, floor_n + 1}) {
      if (n == 0 || (n == floor_n + 1 && floor_n * per_n == wanted_times_r)) continue;
      if (!PassesFilters(inputs, filters, r, n)) continue;
      const NearestCandidate candidate{r, n, per_n * n - wanted_times_r};
      if (static_cast<std::int64_t>(kept.size()) < count) {
        kept.push(candidate);
      } else if (Nearer(candidate, kept.top())) {
        kept.pop();
        kept.push(candidate);
      }
    }
  }
  std::vector<NearestCandidate> nearest;
  while (!kept.empty()) {
    nearest.push_back(kept.top());
    kept.pop();
  }
  return {nearest.rbegin(), nearest.rend()};
}

}  // namespace quorvix::plan
