// The rows of many combinations as one list, highest phase detector first.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "plan/design/combination.h"

namespace quorvix::plan {

// Hands `row` each (combination, k) whose k is in the combination's passing
// range, ordered by phase detector StdHz / R falling (compared exactly),
// ties in the order of `combinations`; stops when `row` returns false.
// Memory follows the number of combinations, not of rows.
void ForEachHighestPdFirst(const std::vector<Combination>& combinations,
                           const std::function<bool(const Combination&, Int128 k)>& row);

}  // namespace quorvix::plan
