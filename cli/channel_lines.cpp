#include "channel_lines.h"

#include <istream>

namespace quorvix::plan {

std::vector<ChannelLine> ReadChannelLines(std::istream& in) {
  std::vector<ChannelLine> lines;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    lines.push_back({number, line});
  }
  return lines;
}

}  // namespace quorvix::plan
