#include "plan/exact/farey.h"

#include <cstdint>

namespace quorvix::plan {

namespace {

// a / b for a >= 0, b > 0: native where both fit 63 bits, as the
// quotients of the descent mostly do even when its products do not.
inline std::int64_t Divide(std::int64_t a, std::int64_t b) { return a / b; }
inline Int128 Divide(Int128 a, Int128 b) {
  const Int128 small = Int128{1} << 63;
  if (a < small && b < small) return static_cast<std::int64_t>(a) / static_cast<std::int64_t>(b);
  return a / b;
}

// The descent in the integer type T, wide enough for every product below.
template <class T>
FareyNeighbours Descend(T u, T v, T n) {
  if (v == 1) return {{u * n - 1, n}, {u * n + 1, n}, true};
  // lo = a/b < x < hi = c/d, adjacent (b c - a d = 1): every fraction
  // strictly between them has a denominator of at least b + d.
  T a = static_cast<T>(FloorDivide(u, v));
  T b = 1;
  T c = a + 1;
  T d = 1;
  while (b + d <= n) {
    const T below = u * b - a * v;  // (x - lo) * b * v > 0
    const T above = c * v - u * d;  // (hi - x) * d * v > 0
    const T mediant_vs_x = (a + c) * v - u * (b + d);
    if (mediant_vs_x == 0) {
      // x is the mediant, so it is in the order n; its neighbours are the
      // last of the mediants of x with lo, and with hi, that still fit.
      const T t_lower = Divide(n - b, v);
      const T t_upper = Divide(n - d, v);
      return {{a + t_lower * u, b + t_lower * v}, {c + t_upper * u, d + t_upper * v}, true};
    }
    if (mediant_vs_x < 0) {
      // Step lo toward hi as long as it stays below x: (a + t c) / (b + t d) < x
      // holds for t * above < below. Then t · d < den(x), so the bound on
      // b + t · d is checked by a product, the division being rarely needed.
      T t = Divide(below - 1, above);
      if (b + t * d > n) t = Divide(n - b, d);
      a += t * c;
      b += t * d;
    } else {
      T t = Divide(above - 1, below);
      if (d + t * b > n) t = Divide(n - d, b);
      c += t * a;
      d += t * b;
    }
  }
  return {{a, b}, {c, d}, false};
}

}  // namespace

FareyNeighbours NeighboursOf(const Ratio& x, Int128 n) {
  // Every product of the descent is at most 2·|num(x)|·n + 2·den(x): with
  // |num(x)|·n and den(x)·n below 2^60 they fit 64 bits, and the divisions
  // are native.
  const Int128 small = Int128{1} << 60;
  const Int128 magnitude = x.num < 0 ? -x.num : x.num;
  if (n < small && x.den < small && magnitude < small / n && x.den < small / n) {
    return Descend<std::int64_t>(static_cast<std::int64_t>(x.num), static_cast<std::int64_t>(x.den),
                                 static_cast<std::int64_t>(n));
  }
  return Descend<Int128>(x.num, x.den, n);
}

}  // namespace quorvix::plan
