#include "row_writer.h"

#include <iomanip>
#include <ostream>

#include "search/decimal_separator.h"
#include "search/extended.h"
#include "search/number_text.h"

namespace quorvix::plan {
namespace {

// The texts the window's displays show, with the given separator.
struct RowTexts {
  std::string vco_mhz;
  std::string pd_khz;
  std::string n;
  std::string r;
};

RowTexts TextsOf(const CandidateResult& candidate, char separator) {
  return {FloatToStr(candidate.VcoMHz, separator),
          FloatToStr(static_cast<Extended>(candidate.PdMHz) * 1000, separator),
          FloatToStr(candidate.NValue, separator), IntToStr(candidate.R)};
}

class TableWriter final : public RowWriter {
 public:
  explicit TableWriter(std::ostream& out) : out_(out) {}
  void Begin() override { Line({"VCO (MHz)", "PD (kHz)", "N", "R"}); }
  void Row(const CandidateResult& candidate) override {
    Line(TextsOf(candidate, DecimalSeparator));
  }
  void End() override {}
  void Summary(const std::string& line) override { out_ << line << '\n'; }

 private:
  // Widths fit the longest number text ("-1.23456789012346E-100") and the
  // largest R, so rows can be written as they are found.
  static constexpr int kNumberWidth = 22;
  static constexpr int kRWidth = 10;

  void Line(const RowTexts& texts) {
    out_ << std::right << std::setw(kNumberWidth) << texts.vco_mhz << "  "
         << std::setw(kNumberWidth) << texts.pd_khz << "  " << std::setw(kNumberWidth) << texts.n
         << "  " << std::setw(kRWidth) << texts.r << '\n';
  }

  std::ostream& out_;
};

class CsvWriter final : public RowWriter {
 public:
  explicit CsvWriter(std::ostream& out) : out_(out) {}
  void Begin() override { out_ << "vco_mhz,pd_khz,n,r\n"; }
  void Row(const CandidateResult& candidate) override {
    const RowTexts texts = TextsOf(candidate, '.');
    out_ << texts.vco_mhz << ',' << texts.pd_khz << ',' << texts.n << ',' << texts.r << '\n';
  }
  void End() override {}
  void Summary(const std::string&) override {}

 private:
  std::ostream& out_;
};

// Number texts with "." are valid JSON numbers ("2.38418579101563E-7").
class JsonWriter final : public RowWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}
  void Begin() override { out_ << '['; }
  void Row(const CandidateResult& candidate) override {
    const RowTexts texts = TextsOf(candidate, '.');
    out_ << (rows_++ == 0 ? "\n" : ",\n") << "  {\"vco_mhz\": " << texts.vco_mhz
         << ", \"pd_khz\": " << texts.pd_khz << ", \"n\": " << texts.n << ", \"r\": " << texts.r
         << '}';
  }
  void End() override { out_ << (rows_ == 0 ? "]\n" : "\n]\n"); }
  void Summary(const std::string&) override {}

 private:
  std::ostream& out_;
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
