// The command line of quorvix-plan.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <variant>
#include <vector>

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

  // Planning for a chip or for several multipliers and references.
  std::vector<std::string> multiplier_texts;  // MULTIPLIER split at "/": "1/2/4/8"
  std::vector<std::string> std_texts;         // STD split at "/"
  std::optional<std::string> chip;            // a profile's name
  std::optional<std::string> chip_file;       // the user's own profiles
  bool list_chips = false;
  std::optional<std::int64_t> vco_min_hz;
  std::optional<std::int64_t> vco_max_hz;
  std::optional<double> fom_dbc_hz;
  bool common_r = false;  // one R for every channel of the list

  // Whether the run plans combinations exactly rather than listing as the
  // window would.
  bool Design() const {
    return chip || multiplier_texts.size() > 1 || std_texts.size() > 1 || vco_min_hz ||
           vco_max_hz || fom_dbc_hz || common_r;
  }
};

// Lists of multipliers and references are written "1/2/4/8": the slash
// belongs to no number and to no decimal separator.
inline constexpr char kListSeparator = '/';

// The options, or the exit status when parsing ended the program: 0 after
// --help (usage written to out), kExitUsage after a usage error (written to
// err). Numbers in options are read with --decimal-separator, or else with
// `locale_separator`.
std::variant<PlanOptions, int> ParsePlanOptions(int argc, const char* const* argv,
                                                char locale_separator, std::ostream& out,
                                                std::ostream& err);

}  // namespace quorvix::plan
