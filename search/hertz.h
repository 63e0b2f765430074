// Frequencies in whole hertz: the units' factors and the one reading of a
// MHz text as hertz.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvix {

inline constexpr std::int64_t kHzPerKhz = 1'000;
inline constexpr std::int64_t kHzPerMHz = 1'000'000;
inline constexpr std::int64_t kKhzPerMHz = 1'000;

// A MHz text as whole hertz: its extended value (read with `separator`)
// times 10^6 at extended precision, rounded ties to even. nullopt when the
// text does not read, or the hertz lie outside the signed 64-bit range.
//   ("10.245", '.') -> 10245000   ("8.0559845", '.') -> 8055985
//   ("1,5", '.') -> nullopt       ("1e300", '.') -> nullopt
std::optional<std::int64_t> MegahertzTextToHz(std::string_view text, char separator);

}  // namespace quorvix
