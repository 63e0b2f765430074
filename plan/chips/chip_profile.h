// What the planner knows of a synthesiser chip: its counters and limits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvix::plan {

// Which signal N counts: the chip's VCO, or the VCO after the output
// divider; "selectable" chips offer both.
enum class Feedback { Vco, Divided, Selectable };

struct Prescaler {
  std::string name;                       // "8/9"
  std::int64_t n_min = 1;                 // smallest N it can count
  std::optional<std::int64_t> vco_max_hz;  // usable only up to this VCO
};

// Frequencies in whole hertz, so every limit is compared exactly.
struct ChipProfile {
  std::string name;
  std::string summary;
  std::int64_t r_min = 1;
  std::int64_t r_max = 1;
  std::int64_t n_min = 1;  // without a prescaler table
  std::int64_t n_max = 1;
  std::vector<Prescaler> prescalers;
  std::int64_t pd_max_hz = 0;
  std::optional<std::int64_t> pd_min_hz;
  std::int64_t vco_min_hz = 0;
  std::int64_t vco_max_hz = 0;
  bool internal_vco = true;
  std::vector<std::int64_t> output_dividers = {1};
  Feedback feedback = Feedback::Vco;
  // With divided feedback, the part of the output divider inside the loop
  // stops here: for D above it, N counts VCO / feedback_divider_max.
  std::optional<std::int64_t> feedback_divider_max;
  std::optional<double> fom_dbc_hz;

  // The smallest N any prescaler usable at `counted_hz` (the frequency N
  // counts) can count, and its name ("" without a prescaler table); nullopt
  // when none is usable there.
  struct NMinimum {
    std::int64_t n_min;
    std::string prescaler;
  };
  std::optional<NMinimum> SmallestN(std::int64_t counted_hz) const;
};

}  // namespace quorvix::plan
