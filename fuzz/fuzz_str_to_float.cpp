// Text to real with either separator. Properties: a success leaves no
// floating-point flag behind; a shown value typed back shows the same text;
// a failure quotes the text exactly.
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "search/decimal_separator.h"
#include "search/errors.h"
#include "search/number_text.h"
#include "search/str_to_float.h"

using namespace quorvix;

namespace {

// Below and above this the 15-digit text is not promised to read back the
// same (the scaling powers of ten are inexact and subnormals lose digits).
constexpr Extended kRoundTripMin = 1e-4900L;
constexpr Extended kRoundTripMax = 1e4900L;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // First byte: the separator; the rest: the text.
  const char separator = data[0] % 2 == 0 ? '.' : ',';
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::feclearexcept(FE_ALL_EXCEPT);
  const FloatParseResult parsed = ParseFloat(text, separator);
  if (std::fetestexcept(FE_ALL_EXCEPT) != 0) std::abort();  // a flag left behind

  DecimalSeparator = separator;
  try {
    const Extended value = StrToFloat(text);
    if (!parsed.ok || !(value == parsed.value || (std::isnan(value) && std::isnan(parsed.value)))) {
      std::abort();
    }
  } catch (const EConvertError& error) {
    if (parsed.ok) std::abort();
    if (error.Message() != "'" + text + "' は浮動小数点数ではありません") std::abort();
  }
  if (!parsed.ok) return 0;
  if (!std::isfinite(parsed.value)) std::abort();  // every result is a number

  const Extended magnitude = std::fabs(parsed.value);
  if (magnitude != 0 && (magnitude < kRoundTripMin || magnitude > kRoundTripMax)) return 0;
  const std::string shown = FloatToStr(parsed.value, separator);
  const FloatParseResult typed_back = ParseFloat(shown, separator);
  if (!typed_back.ok) std::abort();
  if (FloatToStr(typed_back.value, separator) != shown) std::abort();
  return 0;
}
