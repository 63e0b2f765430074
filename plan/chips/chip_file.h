// Chip profiles from a TOML file: the one in the package, or the user's own.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "plan/chips/chip_profile.h"

namespace quorvix::plan {

// A file that cannot be read or used: "chips.toml:12:1: ADF4351: r_min
// (0) must be at least 1".
class ChipFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every [chips.NAME] table of the file, by name. Required:
// r_min, r_max, n_max, pd_max_mhz, vco_min_mhz, vco_max_mhz; the rest as the
// file format documents it (data/README.md). Sources (*_source keys) are
// documentation and are not read. Throws ChipFileError naming the file,
// line and column for a syntax error, a missing or mistyped field, or a
// range that is empty or not positive.
std::vector<ChipProfile> LoadChipProfiles(const std::string& path);

// The same for the text of such a file, named `path` in messages.
std::vector<ChipProfile> ReadChipProfiles(std::string_view text, const std::string& path);

// The profile named `name` (letters compared without case), or nullptr.
const ChipProfile* FindChip(const std::vector<ChipProfile>& chips, const std::string& name);

// Says that no profile is named `name`, with every name when there are a
// few, else the closest few (fewest letters to change) and the count:
//   "no chip profile 'ADF4531'; there are: ADF4350, ADF4351, ..."
//   "no chip profile 'T9'; the closest of 208000 are: T1, T2, T3, T4, T5"
std::string UnknownChipMessage(const std::vector<ChipProfile>& chips, const std::string& name);

}  // namespace quorvix::plan
