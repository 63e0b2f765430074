#include "search/candidate.h"

namespace quorvix::candidate_detail {

// LocalHz * R always fits in 128 bits, so a left side that does not fit can
// never equal it.
bool ExactIdentityHoldsWide(const SearchInputs& inputs, std::int64_t n, std::int64_t r) {
  const Int128 std_times_n = static_cast<Int128>(inputs.StdHz) * n;
  Int128 left = 0;
  if (!CheckedMultiply(std_times_n, inputs.Multiplier, left)) return false;
  return left == static_cast<Int128>(inputs.LocalHz) * r;
}

}  // namespace quorvix::candidate_detail
