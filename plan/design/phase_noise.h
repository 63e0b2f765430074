// The PLL's flat in-band phase-noise floor, estimated from the chip's
// normalised figure of merit.
#pragma once

#include <cmath>
#include <cstdint>

namespace quorvix::plan {

// A figure of merit outside these bounds is a slip, not a chip: real
// parts lie between about -240 and -200 dBc/Hz.
inline constexpr double kFomMinDbcHz = -300;
inline constexpr double kFomMaxDbcHz = -100;

// FOM + 10·log10(f_PD / 1 Hz) + 20·log10(N) + 20·log10(|multiplier|), in
// dBc/Hz at the output, where N = f_PLL output / f_PD is the division from
// the phase detector to the signal that feeds the multiplier (N counts it
// directly when the feedback is taken there). An estimate of the in-band
// floor only: no loop filter, no reference or VCO noise.
//   (-221, 20833.3 Hz, 5897, 96) -> -221 + 43.19 + 75.41 + 39.65 = -62.75
inline double InBandPhaseNoise(double fom_dbc_hz, double pd_hz, double n, std::int64_t multiplier) {
  return fom_dbc_hz + 10 * std::log10(pd_hz) + 20 * std::log10(std::fabs(n)) +
         20 * std::log10(std::fabs(static_cast<double>(multiplier)));
}

}  // namespace quorvix::plan
