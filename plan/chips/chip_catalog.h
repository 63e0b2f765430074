// The chip profiles a run can name: the packaged ones and the user's own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plan/chips/chip_profile.h"

namespace quorvix::plan {

// The user's profiles first (from `user_file`, when given), so they win over
// packaged ones of the same name, then the packaged ones, found at
// <bin>/../share/quorvix/chips.toml. Throws ChipFileError.
std::vector<ChipProfile> LoadChipCatalog(const std::optional<std::string>& user_file);

}  // namespace quorvix::plan
