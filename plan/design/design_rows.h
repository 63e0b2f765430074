// The columns and cells of the rows planned for a chip or for lists of
// multipliers and references.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plan/design/combination.h"
#include "plan/row_writer.h"

namespace quorvix::plan {

// Which optional columns a design run shows.
struct DesignColumns {
  bool chip = false;        // divider and feedback point
  bool prescaler = false;   // the chip has a prescaler table
  std::optional<double> fom_dbc_hz;  // an estimated in-band noise column
};

// Multiplier, reference (MHz), [D, feedback], VCO (MHz, the chip's, exact to
// 15 significant digits), PD (kHz, as the calculator window shows it), N, R,
// [prescaler], [noise (dBc/Hz, to 0.1 dB)].
std::vector<Column> DesignRowColumns(const DesignColumns& shown);
Cells DesignRowCells(const DesignColumns& shown, const Combination& combination, Int128 k);

// The same leading cells for a common R: multiplier, reference, [D,
// feedback], PD, R.
std::vector<Column> CommonRKeyColumns(const DesignColumns& shown);
Cells CommonRKeyCells(const DesignColumns& shown, const Combination& combination, std::int64_t r);

// "chip ADF4351: R 1–1023, N 23–65535 (4/5, 8/9 from 75), PD up to 32 MHz,
// VCO 2200–4400 MHz, dividers 1/2/4/8/16/32/64, N counts the VCO or the
// divided output"
std::string ChipLine(const ChipProfile& chip);

}  // namespace quorvix::plan
