// One plan of the window: its inputs turned into the command line's
// arguments, read by the command line's parser, and run through RunPlan
// with the rows collected. Plain C++, so it runs on any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/collected_plan.h"
#include "cli/output_format.h"
#include "planner/planner_inputs.h"

namespace quorvix::planner {

// The window's fields an error can belong to; General for the plan as a whole.
enum class Field {
  General, Local, Channels, Multipliers, References, Chip, RFrom, RTo, PdMin, PdMax,
  NMin, NMax, VcoMin, VcoMax, Fom, Rows, Nearest,
};

struct FieldError {
  Field field = Field::General;
  std::string message;  // the command line's message, with its English explanation
};

// What the results show.
enum class Tab { Exact, Nearest, CommonR };

struct PlanAnswer {
  std::optional<plan::CollectedPlan> exact;     // the listing or the design
  std::optional<plan::CollectedPlan> nearest;   // asked for, or none exact in range
  std::optional<plan::CollectedPlan> common_r;  // a channel list with "common R"
  bool nearest_automatic = false;  // shown because no ratio was exact
  std::vector<std::string> notes;  // lines beside the rows (not errors)
  std::vector<FieldError> errors;
  bool failed = false;  // no result for these inputs: what was shown is stale
  std::string command_line;  // the same plan at a terminal
};

// Which plan a run makes: the exact one, the nearest outputs, or a common R.
enum class RunKind { Exact, Nearest, CommonR };

// The arguments of quorvix-plan (without its name) for these inputs. A limit
// equal to `prefilled` (what the chip filled in) is left to the chip, so the
// command line stays the one a person would type.
//   {local 11794, multipliers 96, references 10} -> {"--first=1000", "--", "11794", "96", "10"}
std::vector<std::string> PlanArguments(const PlannerInputs& inputs, const PlannerInputs& prefilled,
                                       RunKind kind);

// "quorvix-plan --chip=ADF4351 -- 9750 4 25", quoted for a POSIX shell
// where needed.
std::string CommandLine(const std::vector<std::string>& arguments);

// Thrown by `cancelled` checks: a newer input replaced this plan.
class PlanCancelled {};

// Plans the inputs with `chip` (the profile the chip field names, or
// nullptr). `cancelled` is asked often; when it says yes the run throws
// PlanCancelled. Reads numbers with the DecimalSeparator, which must not
// change while it runs.
PlanAnswer RunPlanJob(const PlannerInputs& inputs, const PlannerInputs& prefilled,
                      const plan::ChipProfile* chip, const std::function<bool()>& cancelled);

// Writes the plan of `kind` in `format` to `out` with the command line's
// own writers, exactly as quorvix-plan with the same arguments and the
// channel list on standard input would, and returns its exit status.
// `report` hears the lines the command line writes to standard error.
int ExportPlan(const PlannerInputs& inputs, const PlannerInputs& prefilled,
               const plan::ChipProfile* chip, RunKind kind, plan::OutputFormat format,
               std::ostream& out, std::vector<std::string>& report);

}  // namespace quorvix::planner
