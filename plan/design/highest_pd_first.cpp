#include "plan/design/highest_pd_first.h"

#include <queue>

namespace quorvix::plan {
namespace {

struct Cursor {
  const Combination* combination;
  std::size_t order;
  Int128 k;
  Int128 R() const { return k * combination->ratio.den; }
};

// a comes after b: a lower phase detector, or the same and later in order.
bool ComesAfter(const Cursor& a, const Cursor& b) {
  // StdHz_a / R_a < StdHz_b / R_b, both R > 0; a negative reference's
  // phase detector is compared as it stands.
  const Int128 left = static_cast<Int128>(a.combination->inputs.StdHz) * b.R();
  const Int128 right = static_cast<Int128>(b.combination->inputs.StdHz) * a.R();
  if (left != right) return left < right;
  return a.order > b.order;
}

}  // namespace

void ForEachHighestPdFirst(const std::vector<Combination>& combinations,
                           const std::function<bool(const Combination&, Int128 k)>& row) {
  std::priority_queue<Cursor, std::vector<Cursor>, decltype(&ComesAfter)> next(&ComesAfter);
  for (std::size_t i = 0; i < combinations.size(); ++i) {
    if (!combinations[i].k.Empty()) next.push({&combinations[i], i, combinations[i].k.first});
  }
  while (!next.empty()) {
    Cursor cursor = next.top();
    next.pop();
    if (!row(*cursor.combination, cursor.k)) return;
    if (cursor.k < cursor.combination->k.last) {
      ++cursor.k;
      next.push(cursor);
    }
  }
}

}  // namespace quorvix::plan
