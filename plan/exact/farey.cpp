#include "plan/exact/farey.h"

namespace quorvix::plan {

FareyNeighbours NeighboursOf(const Ratio& x, Int128 n) {
  const Int128 u = x.num;
  const Int128 v = x.den;
  if (v == 1) return {{u * n - 1, n}, {u * n + 1, n}, true};
  // lo = a/b < x < hi = c/d, adjacent (b c - a d = 1): every fraction
  // strictly between them has a denominator of at least b + d.
  Int128 a = FloorDivide(u, v);
  Int128 b = 1;
  Int128 c = a + 1;
  Int128 d = 1;
  while (b + d <= n) {
    const Int128 below = u * b - a * v;  // (x - lo) * b * v > 0
    const Int128 above = c * v - u * d;  // (hi - x) * d * v > 0
    const Int128 mediant_vs_x = (a + c) * v - u * (b + d);
    if (mediant_vs_x == 0) {
      // x is the mediant, so it is in the order n; its neighbours are the
      // last of the mediants of x with lo, and with hi, that still fit.
      const Int128 t_lower = (n - b) / v;
      const Int128 t_upper = (n - d) / v;
      return {{a + t_lower * u, b + t_lower * v}, {c + t_upper * u, d + t_upper * v}, true};
    }
    if (mediant_vs_x < 0) {
      // Step lo toward hi as long as it stays below x: (a + t c) / (b + t d) < x
      // holds for t * above < below.
      Int128 t = (below - 1) / above;
      if (t > (n - b) / d) t = (n - b) / d;
      a += t * c;
      b += t * d;
    } else {
      Int128 t = (above - 1) / below;
      if (t > (n - d) / b) t = (n - d) / b;
      c += t * a;
      d += t * b;
    }
  }
  return {{a, b}, {c, d}, false};
}

}  // namespace quorvix::plan
