// What a chip's register words hold of a planned row, and the settings of
// every other field.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "plan/design/fractional_words.h"
#include "plan/design/path_setting.h"

namespace quorvix::plan {

struct RegisterRow {
  std::int64_t r = 1;
  PathSetting path;
  std::int64_t output_divider = 1;
  bool divided_feedback = false;
  std::string prescaler;  // the profile's name; empty without a prescaler table
  Int128 integer = 0;     // INT; N in integer-N mode
  // Fractional-N: FRAC, MOD, FRAC2, MOD2 as the words hold them (MOD need not
  // be the smallest); integer-N has none.
  std::optional<FractionalWords> fraction;

  bool operator==(const RegisterRow&) const = default;
};

// Field values by name, as the user sets them.
using RegisterSettings = std::map<std::string, std::uint64_t>;

}  // namespace quorvix::plan
