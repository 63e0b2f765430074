#include "search/search_inputs.h"

#include "search/decimal_separator.h"
#include "search/errors.h"
#include "search/hertz.h"
#include "search/str_to_float.h"
#include "search/str_to_int.h"

namespace quorvix {
namespace {

// A text that does not read raises the conversion error, hertz beyond the
// 64-bit range the invalid operation.
std::int64_t RaisingMegahertzTextToHz(std::string_view text, char separator) {
  if (const auto hz = MegahertzTextToHz(text, separator)) return *hz;
  if (!ParseFloat(text, separator).ok) throw NotAFloat(text);
  RaiseFloatingPointError<EInvalidOp>();
}

double MegahertzText(std::string_view text, char separator) {
  return static_cast<double>(StrToFloat(text, separator));
}

}  // namespace

SearchInputs ReadSearchInputs(std::string_view local_text, std::string_view multiplier_text,
                              std::string_view std_text) {
  return ReadSearchInputs(local_text, multiplier_text, std_text, DecimalSeparator, nullptr);
}

SearchInputs ReadSearchInputs(std::string_view local_text, std::string_view multiplier_text,
                              std::string_view std_text, char separator, InputText* reading) {
  InputText unused;
  InputText& now = reading ? *reading : unused;
  SearchInputs inputs;
  now = InputText::Local;
  inputs.LocalHz = RaisingMegahertzTextToHz(local_text, separator);
  inputs.LocalMHz = MegahertzText(local_text, separator);
  now = InputText::Multiplier;
  inputs.Multiplier = StrToInt(multiplier_text);
  now = InputText::Std;
  inputs.StdHz = RaisingMegahertzTextToHz(std_text, separator);
  inputs.StdMHz = MegahertzText(std_text, separator);
  return inputs;
}

}  // namespace quorvix
