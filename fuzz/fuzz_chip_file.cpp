// Chip files as a user could write them. Properties: reading ends, never
// crashes (a nesting attack once overflowed the parser's stack), and
// fails only with a ChipFileError whose message carries no control byte;
// a profile that loads keeps its ranges in order and its limits positive.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "plan/chips/chip_file.h"

using namespace quorvix::plan;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    for (const ChipProfile& chip : ReadChipProfiles(text, "fuzz.toml")) {
      if (chip.r_min < 1 || chip.r_min > chip.r_max || chip.n_min > chip.n_max) std::abort();
      if (chip.pd_max_hz < 1 || chip.vco_min_hz < 1 || chip.vco_min_hz > chip.vco_max_hz) std::abort();
      if (chip.pd_min_hz && (*chip.pd_min_hz < 1 || *chip.pd_min_hz > chip.pd_max_hz)) std::abort();
    }
  } catch (const ChipFileError& error) {
    for (const char c : std::string_view(error.what())) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) std::abort();
    }
  }
  return 0;
}
