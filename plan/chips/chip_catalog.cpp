#include "plan/chips/chip_catalog.h"

#include "plan/chips/chip_file.h"
#include "plan/chips/data_files.h"

namespace quorvix::plan {

std::vector<ChipProfile> LoadChipCatalog(const std::optional<std::string>& user_file) {
  const auto packaged = InstalledDataFile("chips.toml");
  if (!packaged) throw ChipFileError("cannot find the chip profiles: /proc/self/exe is unreadable");
  std::vector<ChipProfile> chips = user_file ? LoadChipProfiles(*user_file) : std::vector<ChipProfile>{};
  const std::vector<ChipProfile> shipped = LoadChipProfiles(packaged->string());
  chips.insert(chips.end(), shipped.begin(), shipped.end());
  return chips;
}

}  // namespace quorvix::plan
