// Control bytes made visible, one rule for the terminal and for JSON, so
// that no text read from a user or a file can move a cursor, retitle a
// terminal or break a JSON string.
#pragma once

#include <string>
#include <string_view>

namespace quorvix::plan {

enum class Escaping {
  Terminal,  // each byte below 0x20, and 0x7f, as \xHH
  Json,      // each byte below 0x20 as \u00HH, and " and \ escaped
};

//   ("a\x1b]0;x\a", Terminal) -> "a\\x1b]0;x\\x07"
//   ("say \"hi\"\n", Json) -> "say \\\"hi\\\"\\u000a"
std::string Escaped(std::string_view text, Escaping how);

}  // namespace quorvix::plan
