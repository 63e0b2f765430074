#include "search/search_inputs.h"

#include "search/errors.h"
#include "search/extended.h"
#include "search/integer_rounding.h"
#include "search/str_to_float.h"
#include "search/str_to_int.h"

namespace quorvix {
namespace {

std::int64_t MegahertzTextToHz(std::string_view text) {
  const Extended hz = StrToFloat(text) * 1'000'000;
  const auto rounded = RoundToInt64(hz);
  if (!rounded) RaiseFloatingPointError<EInvalidOp>();
  return *rounded;
}

double MegahertzText(std::string_view text) { return static_cast<double>(StrToFloat(text)); }

}  // namespace

SearchInputs ReadSearchInputs(std::string_view local_text, std::string_view multiplier_text,
                              std::string_view std_text) {
  SearchInputs inputs;
  inputs.LocalHz = MegahertzTextToHz(local_text);
  inputs.LocalMHz = MegahertzText(local_text);
  inputs.Multiplier = StrToInt(multiplier_text);
  inputs.StdHz = MegahertzTextToHz(std_text);
  inputs.StdMHz = MegahertzText(std_text);
  return inputs;
}

}  // namespace quorvix
