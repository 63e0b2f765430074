#include "search/hertz.h"

#include "search/extended.h"
#include "search/integer_rounding.h"
#include "search/str_to_float.h"

namespace quorvix {

std::optional<std::int64_t> MegahertzTextToHz(std::string_view text, char separator) {
  const FloatParseResult parsed = ParseFloat(text, separator);
  if (!parsed.ok) return std::nullopt;
  return RoundToInt64(parsed.value * static_cast<Extended>(kHzPerMHz));
}

}  // namespace quorvix
