#include "plan/control_bytes.h"

namespace quorvix::plan {

std::string Escaped(std::string_view text, Escaping how) {
  static constexpr char kHex[] = "0123456789abcdef";
  const bool json = how == Escaping::Json;
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (json && (c == '"' || c == '\\')) {
      shown += '\\';
      shown += c;
    } else if (byte < 0x20 || (!json && byte == 0x7f)) {
      shown += json ? "\\u00" : "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xf];
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace quorvix::plan
