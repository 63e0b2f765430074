// Register maps from their TOML data files (data/registers/README.md has
// the format), read strictly.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "plan/registers/register_map.h"

namespace quorvix::plan {

// A map file that cannot be read or used: "adf435x.toml:40:1: ADF4351:
// fields.INT bits 15–30 overlap FRAC".
class RegisterMapError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every [maps.NAME] table of the text, named `path` in messages. Besides
// types and ranges, each map must cover every bit of every word exactly
// once (address or field), write each register once, and give each plan
// field the values its rule needs. Throws RegisterMapError.
std::vector<RegisterMap> ReadRegisterMaps(std::string_view text, const std::string& path);

// The same for a file.
std::vector<RegisterMap> LoadRegisterMaps(const std::string& path);

}  // namespace quorvix::plan
