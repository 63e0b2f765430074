// A file name in the temporary folder that is this test process's own:
// CTest runs the tests of one program as processes side by side, and a
// fixed name let one test delete the file another was reading.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace quorvix::testing {

//   ScratchPath("quorvix-chips-test", ".toml") -> /tmp/quorvix-chips-test-4711.toml
inline std::filesystem::path ScratchPath(const std::string& stem, const std::string& extension) {
  return std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(::getpid()) + extension);
}

}  // namespace quorvix::testing
