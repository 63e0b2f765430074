// Seeded draws for the randomised differential tests: a failing seed is a
// case that can be run again.
#pragma once

#include <cstdint>
#include <random>

namespace quorvix::testing {

class Draw {
 public:
  explicit Draw(std::uint32_t seed) : engine_(seed) {}
  // A whole number from low to high, both included.
  std::int64_t From(std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(engine_);
  }
  bool Coin() { return From(0, 1) == 1; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace quorvix::testing
