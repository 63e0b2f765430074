// A channel list as a person types it: one wanted output a line, or a range
// of them with a step, spelled out into the one-a-line list the planner reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvix::plan {

// More channels than this from one range is a typing slip, not a list.
inline constexpr std::int64_t kMaxRangeChannels = 100000;

struct ExpandedChannels {
  std::string text;  // one wanted output a line
  // For each line of `text`, the line of the typed text it came from
  // (1 for the first), so an error can name the line the person typed.
  std::vector<std::uint64_t> source_lines;
};

// A range that cannot be spelled out, with its typed line.
struct ChannelRangeError {
  std::uint64_t line = 0;
  std::string message;  // "'5725 to 5850 step 0': the step must be at least 1 Hz"
};

// Copies each line, except that a line "FROM to TO step STEP" (MHz, read
// with `separator`, words in any case) becomes one line per whole-hertz
// step from FROM up to TO, each written exactly in MHz with `separator`.
// Other lines, good or bad, are left for the planner to read and report.
//   "5725 to 5735 step 5\n11794" -> "5725\n5730\n5735\n11794\n", lines {1, 1, 1, 2}
//   "1,5 to 1,5000014 step 0,000001" with ',' -> "1,5\n1,500001\n"
// Fails on a range whose numbers do not read, a step below 1 Hz, TO below
// FROM, or more than kMaxRangeChannels channels.
struct ChannelExpansion {
  std::optional<ExpandedChannels> channels;
  std::optional<ChannelRangeError> error;
};
ChannelExpansion ExpandChannelRanges(std::string_view typed, char separator);

}  // namespace quorvix::plan
