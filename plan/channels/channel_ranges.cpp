#include "plan/channels/channel_ranges.h"

#include <algorithm>
#include <cctype>

#include "plan/exact/rational_text.h"
#include "search/hertz.h"

namespace quorvix::plan {
namespace {


std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The three numbers of "FROM to TO step STEP", when the line has that shape.
struct RangeWords {
  std::string from, to, step;
};
std::optional<RangeWords> SplitRange(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::string lower = Lower(line);
  const std::size_t to = lower.find(" to ");
  const std::size_t step = lower.find(" step ");
  if (to == std::string::npos || step == std::string::npos || step < to) return std::nullopt;
  return RangeWords{std::string(line.substr(0, to)), std::string(line.substr(to + 4, step - to - 4)),
                    std::string(line.substr(step + 6))};
}

// "5730" for 5730000000, "1,500001" for 1500001 with ','.
std::string MegahertzText(std::int64_t hz, char separator) {
  std::string text = FixedDecimalText(hz, kHzPerMHz, 6);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  std::replace(text.begin(), text.end(), '.', separator);
  return text;
}

}  // namespace

ChannelExpansion ExpandChannelRanges(std::string_view typed, char separator) {
  ExpandedChannels expanded;
  std::uint64_t number = 0;
  while (!typed.empty() || number == 0) {
    const std::size_t end = std::min(typed.find('\n'), typed.size());
    const std::string_view line = typed.substr(0, end);
    typed.remove_prefix(std::min(end + 1, typed.size()));
    ++number;
    const std::optional<RangeWords> range = SplitRange(line);
    if (!range) {
      expanded.text.append(line).push_back('\n');
      expanded.source_lines.push_back(number);
      if (typed.empty()) break;
      continue;
    }
    const auto fail = [&](const std::string& why) {
      return ChannelExpansion{std::nullopt, ChannelRangeError{number, "'" + std::string(line) + "': " + why}};
    };
    const auto from = MegahertzTextToHz(range->from, separator);
    const auto to = MegahertzTextToHz(range->to, separator);
    const auto step = MegahertzTextToHz(range->step, separator);
    const std::string numbers = std::string("numbers in MHz with the decimal separator \"") + separator + "\"";
    if (!from || !to || !step) return fail("FROM to TO step STEP needs three " + numbers);
    if (*step < 1) return fail("the step must be at least 1 Hz");
    if (*to < *from) return fail("TO is below FROM");
    // Divided first: TO - FROM can exceed the 64-bit range.
    const Int128 count = (static_cast<Int128>(*to) - *from) / *step + 1;
    if (count > kMaxRangeChannels) {
      return fail("more than " + std::to_string(kMaxRangeChannels) + " channels");
    }
    for (Int128 i = 0; i < count; ++i) {
      expanded.text += MegahertzText(static_cast<std::int64_t>(*from + i * *step), separator) + '\n';
      expanded.source_lines.push_back(number);
    }
    if (typed.empty()) break;
  }
  return {std::move(expanded), std::nullopt};
}

}  // namespace quorvix::plan
