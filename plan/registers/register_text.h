// Register words and fields as the engineer copies and reads them.
#pragma once

#include <string>
#include <vector>

#include "plan/registers/register_image.h"

namespace quorvix::plan {

// One word a line in write order: "0x00580005".
std::string HexLines(const RegisterImage& image);

// A C array in write order, one word a line with its register named:
//   static const uint32_t adf4351_registers[6] = {
//       0x00580005, /* R5 */
//       ...
//   };
std::string CArray(const RegisterImage& image);

// "from the row", "by rule, for the row", "set", "default", "reserved"
const char* OriginText(ValueOrigin origin);

// One field's cells: register, name, bits ("30:15"), value, hexadecimal
// value, meaning (with its value's meaning where the values are named),
// where it came from.
std::vector<std::string> FieldCells(const RegisterImage& image, const FieldValue& value);
std::vector<std::string> FieldTitles();

// The words then every field as an aligned table, for a terminal.
std::string RegisterReport(const RegisterImage& image);

// The line above a row's report: the map's name and the row's description,
// "ADF4351 row 3: ×1, 10 MHz, D 4; R 1, INT 400, prescaler 8/9".
std::string RowTitle(const RegisterImage& image, const std::string& description);

}  // namespace quorvix::plan
