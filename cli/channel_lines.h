// The wanted outputs of a channel list, one a line.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace quorvix::plan {

struct ChannelLine {
  int number = 0;  // 1 for the first line of the list
  std::string text;
};

// The non-empty lines, as text only: nothing in them is run, opened or
// expanded. A line end may be "\r\n"; a line of blanks counts as empty.
//   "11794\n\n 10,5\r\n" -> {1, "11794"}, {3, " 10,5"}
std::vector<ChannelLine> ReadChannelLines(std::istream& in);

}  // namespace quorvix::plan
