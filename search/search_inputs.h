// The three input texts, read once per scan.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorvix {

struct SearchInputs {
  std::int64_t LocalHz = 0;     // local output, whole hertz
  double LocalMHz = 0;          // local output, MHz
  std::int64_t Multiplier = 0;  // multiplication order
  std::int64_t StdHz = 0;       // reference standard, whole hertz
  double StdMHz = 0;            // reference standard, MHz
};

// Reads, in this order: local text for LocalHz then LocalMHz, multiplier
// text, standard text for StdHz then StdMHz. The hertz values are the text's
// extended value times 10^6 at extended precision, rounded ties to even; the
// MHz values are that extended value rounded to binary64. The first failure
// stops the reading: EConvertError for a bad text, EInvalidOp for a value
// whose hertz lie outside the signed 64-bit range.
//   ("11794", "96", "10") -> {11794000000, 11794.0, 96, 10000000, 10.0}
//   ("10.245", ...) -> LocalHz 10245000   ("8.0559845", ...) -> LocalHz 8055985
SearchInputs ReadSearchInputs(std::string_view local_text, std::string_view multiplier_text,
                              std::string_view std_text);

// The three texts, for naming the one that failed.
enum class InputText { Local, Multiplier, Std };

// ReadSearchInputs with `separator` in place of the DecimalSeparator. When
// it throws, `*reading` (if given) names the text it was reading.
SearchInputs ReadSearchInputs(std::string_view local_text, std::string_view multiplier_text,
                              std::string_view std_text, char separator, InputText* reading);

}  // namespace quorvix
