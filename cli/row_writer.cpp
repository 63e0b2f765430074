#include "row_writer.h"

#include <algorithm>
#include <iomanip>
#include <ostream>

#include "search/decimal_separator.h"

namespace quorvix::plan {
namespace {

class TableWriter final : public RowWriter {
 public:
  explicit TableWriter(std::ostream& out) : out_(out) {}
  void Begin(std::vector<Column> columns) override { columns_ = std::move(columns); }
  void Section(const std::string& title) override {
    if (sections_++ > 0) out_ << '\n';
    if (!title.empty()) out_ << title << '\n';
    Cells headings;
    for (const Column& column : columns_) headings.push_back(column.heading);
    Line(headings);
  }
  void Row(const Cells& cells) override {
    Cells shown = cells;
    for (std::string& cell : shown) {
      if (cell.empty()) cell.assign(1, '-');
      std::replace(cell.begin(), cell.end(), '.', DecimalSeparator);
    }
    Line(shown);
  }
  void Summary(const std::string& line) override { out_ << line << '\n'; }
  void End() override {}

 private:
  void Line(const Cells& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      out_ << (i == 0 ? "" : "  ") << std::right << std::setw(columns_[i].width) << cells[i];
    }
    out_ << '\n';
  }

  std::ostream& out_;
  std::vector<Column> columns_;
  int sections_ = 0;
};

class CsvWriter final : public RowWriter {
 public:
  explicit CsvWriter(std::ostream& out) : out_(out) {}
  void Begin(std::vector<Column> columns) override {
    for (std::size_t i = 0; i < columns.size(); ++i) out_ << (i == 0 ? "" : ",") << columns[i].key;
    out_ << '\n';
  }
  void Section(const std::string&) override {}
  void Row(const Cells& cells) override {
    for (std::size_t i = 0; i < cells.size(); ++i) out_ << (i == 0 ? "" : ",") << cells[i];
    out_ << '\n';
  }
  void Summary(const std::string&) override {}
  void End() override {}

 private:
  std::ostream& out_;
};

// Number texts with "." are valid JSON numbers ("2.38418579101563E-7").
class JsonWriter final : public RowWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}
  void Begin(std::vector<Column> columns) override {
    columns_ = std::move(columns);
    out_ << '[';
  }
  void Section(const std::string&) override {}
  void Row(const Cells& cells) override {
    out_ << (rows_++ == 0 ? "\n  {" : ",\n  {");
    for (std::size_t i = 0; i < cells.size(); ++i) {
      out_ << (i == 0 ? "\"" : ", \"") << columns_[i].key
           << "\": " << (cells[i].empty() ? "null" : cells[i]);
    }
    out_ << '}';
  }
  void Summary(const std::string&) override {}
  void End() override { out_ << (rows_ == 0 ? "]\n" : "\n]\n"); }

 private:
  std::ostream& out_;
  std::vector<Column> columns_;
  long long rows_ = 0;
};

}  // namespace

std::unique_ptr<RowWriter> MakeRowWriter(OutputFormat format, std::ostream& out) {
  switch (format) {
    case OutputFormat::Csv:
      return std::make_unique<CsvWriter>(out);
    case OutputFormat::Json:
      return std::make_unique<JsonWriter>(out);
    case OutputFormat::Table:
      break;
  }
  return std::make_unique<TableWriter>(out);
}

}  // namespace quorvix::plan
