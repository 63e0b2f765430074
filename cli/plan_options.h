// The command line of quorvix-plan.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <variant>

#include "cli/exact/row_filters.h"
#include "cli/output_format.h"

namespace quorvix::plan {

inline constexpr std::int64_t kLargestR = 2147483647;

struct PlanOptions {
  std::string local_text;  // empty with a channel list
  std::string multiplier_text;
  std::string std_text;
  std::int64_t from = 1;
  std::int64_t to = 16384;
  RowFilters filters;
  std::optional<std::int64_t> first;
  OutputFormat format = OutputFormat::Table;
  char decimal_separator = '.';          // for reading the inputs and showing the table
  std::optional<std::int64_t> nearest;   // list the K nearest outputs instead
  std::optional<std::string> channels;   // a file of LOCAL texts, "-" for standard input
};

// The options, or the exit status when parsing ended the program: 0 after
// --help (usage written to out), kExitUsage after a usage error (written to
// err). Numbers in options are read with --decimal-separator, or else with
// `locale_separator`.
std::variant<PlanOptions, int> ParsePlanOptions(int argc, const char* const* argv,
                                                char locale_separator, std::ostream& out,
                                                std::ostream& err);

}  // namespace quorvix::plan
