// A plan's inputs as a small TOML file, kept with a project and opened
// again; the window's remembered inputs use the same text.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "planner/planner_inputs.h"

namespace quorvix::planner {

// A plan file that cannot be read: "plan.toml:3:10: multipliers must be a string".
class PlanFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The inputs as TOML, one key per input under [plan]:
//   [plan]
//   local_mhz = "11794"
//   multipliers = "96"
//   ...
std::string PlanFileText(const PlannerInputs& inputs);

// The inputs of a plan file's text; keys it lacks keep their defaults, keys
// it does not know are left alone (a newer version's). `name` names the
// file in errors. Throws PlanFileError for a syntax error or a key of the
// wrong type. `limits_left_out`, when given, gets the chip limits the file
// has no key for: a plan that names a chip leaves those to the chip.
PlannerInputs ReadPlanFile(std::string_view text, const std::string& name,
                           std::vector<plan::RequestField>* limits_left_out = nullptr);

}  // namespace quorvix::planner
