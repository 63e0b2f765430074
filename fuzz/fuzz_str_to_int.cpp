// Text to integer. Properties: a success reads back from its decimal text;
// a decimal text agrees with the C library's reading of it; a failure quotes
// the text exactly.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "search/errors.h"
#include "search/number_text.h"
#include "search/str_to_int.h"

using namespace quorvix;

namespace {

bool IsPlainDecimal(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto parsed = ParseInt(text);
  try {
    const std::int32_t value = StrToInt(text);
    if (!parsed || *parsed != value) std::abort();
  } catch (const EConvertError& error) {
    if (parsed) std::abort();
    if (error.Message() != "'" + text + "' は整数ではありません") std::abort();
  }
  if (parsed && ParseInt(IntToStr(*parsed)) != parsed) std::abort();

  if (IsPlainDecimal(text)) {
    errno = 0;
    const long long reference = std::strtoll(text.c_str(), nullptr, 10);
    const bool in_range = errno == 0 && reference >= INT32_MIN && reference <= INT32_MAX;
    if (in_range != parsed.has_value()) std::abort();
    if (in_range && *parsed != reference) std::abort();
  }
  return 0;
}
