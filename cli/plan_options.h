// The command line of quorvix-plan.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <variant>

#include "row_filters.h"

namespace quorvix::plan {

enum class OutputFormat { Table, Csv, Json };

struct PlanOptions {
  std::string local_text;  // empty with a channel list
  std::string multiplier_text;
  std::string std_text;
  std::int64_t from = 1;
  std::int64_t to = 16384;
  RowFilters filters;
  std::optional<std::int64_t> first;
  OutputFormat format = OutputFormat::Table;
  std::optional<char> decimal_separator;
  std::optional<std::int64_t> nearest;  // list the K nearest outputs instead
  std::optional<std::string> channels;  // a file of LOCAL texts, "-" for standard input
};

// Exit status for a command line that was not run.
inline constexpr int kExitUsage = 2;

// The options, or the exit status when parsing ended the program: 0 after
// --help (usage written to out), kExitUsage after a usage error (written to
// err).
std::variant<PlanOptions, int> ParsePlanOptions(int argc, const char* const* argv,
                                                std::ostream& out, std::ostream& err);

}  // namespace quorvix::plan
