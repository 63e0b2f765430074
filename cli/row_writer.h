// Rows of numbers in one of the output formats.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "plan_options.h"

namespace quorvix::plan {

struct Column {
  std::string key;      // csv header and json key: "pd_khz"
  std::string heading;  // table header: "PD (kHz)"
  int width;            // table width, wide enough for realistic values
};

// Cells are number texts written with "." (the table shows them with the
// DecimalSeparator); an empty cell has no value.
using Cells = std::vector<std::string>;

class RowWriter {
 public:
  virtual ~RowWriter() = default;
  // Opens the output for rows of these columns.
  virtual void Begin(std::vector<Column> columns) = 0;
  // Starts a group of rows; the table shows the title and the header.
  virtual void Section(const std::string& title) = 0;
  virtual void Row(const Cells& cells) = 0;
  // Closing lines of a section; only the table shows them.
  virtual void Summary(const std::string& line) = 0;
  // Closes what Begin opened; called whether or not the run succeeded.
  virtual void End() = 0;
};

// table: aligned columns under a header per section, empty cells as "-",
// then the summary lines. csv: one header line, empty cells empty. json: an
// array of objects, empty cells null.
std::unique_ptr<RowWriter> MakeRowWriter(OutputFormat format, std::ostream& out);

}  // namespace quorvix::plan
