// Register words as text: what the engineer reads, pastes and copies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvix::plan {

// Upper-case hexadecimal digits, as many as `bits` needs: (0x580005, 32) -> "00580005".
std::string HexWord(std::uint64_t word, int bits);

// A whole number in `base` (16 or 10), "0x" allowed before hexadecimal
// digits; nullopt for anything else, an empty text or more than 64 bits.
//   "0x00C80000" -> 13107200   "c80000" -> 13107200   "0xG1" -> nullopt
std::optional<std::uint64_t> ParseWord(const std::string& text, int base = 16);

// Word texts split at blanks, commas, semicolons and line ends:
//   "0x1, 0x2\n0x3" -> {"0x1", "0x2", "0x3"}
std::vector<std::string> SplitWords(std::string_view text);

}  // namespace quorvix::plan
