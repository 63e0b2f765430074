#include "plan_options.h"

#include <CLI/CLI.hpp>
#include <map>
#include <ostream>

namespace quorvix::plan {
namespace {

constexpr std::int64_t kLargestR = 2147483647;

constexpr const char* kDescription =
    "Lists every reference divider R at which an integer-N PLL followed by a\n"
    "frequency multiplier lands exactly on the wanted output, to the hertz:\n"
    "  LOCAL = VCO x MULTIPLIER,  VCO = STD / R x N.\n"
    "Inputs are read as the window reads them (decimal separator of the locale).";

constexpr const char* kFooter =
    "Examples:\n"
    "  quorvix-plan 11794 96 10                 11794 MHz = VCO x 96, 10 MHz reference\n"
    "  quorvix-plan --format csv --first 3 11794 96 10\n"
    "  quorvix-plan -- 11794 -96 10             negative values after --\n"
    "Exit status: 0 ran (found or not), 1 an input or arithmetic error, 2 usage.";

}  // namespace

std::variant<PlanOptions, int> ParsePlanOptions(int argc, const char* const* argv,
                                                std::ostream& out, std::ostream& err) {
  PlanOptions options;
  std::string separator;

  CLI::App app(kDescription, "quorvix-plan");
  app.footer(kFooter);
  app.add_option("LOCAL", options.local_text, "wanted local output, MHz")->required();
  app.add_option("MULTIPLIER", options.multiplier_text, "multiplication order (VCO to output)")
      ->required();
  app.add_option("STD", options.std_text, "reference standard, MHz")->required();
  app.add_option("--from", options.from, "first R to evaluate")
      ->capture_default_str()
      ->check(CLI::Range(std::int64_t{1}, kLargestR));
  app.add_option("--to", options.to, "last R to evaluate (up to 2147483647)")
      ->capture_default_str()
      ->check(CLI::Range(std::int64_t{1}, kLargestR));
  app.add_option("--pd-min", options.pd_min_khz, "list only phase detector >= this, kHz");
  app.add_option("--pd-max", options.pd_max_khz, "list only phase detector <= this, kHz");
  app.add_option("--n-min", options.n_min, "list only N >= this");
  app.add_option("--n-max", options.n_max, "list only N <= this");
  app.add_option("--first", options.first, "stop after K listed rows")->check(CLI::PositiveNumber);
  const std::map<std::string, OutputFormat> formats = {
      {"table", OutputFormat::Table}, {"csv", OutputFormat::Csv}, {"json", OutputFormat::Json}};
  std::string format_name = "table";
  app.add_option("--format", format_name, "output format")
      ->capture_default_str()
      ->check(CLI::IsMember({"table", "csv", "json"}));
  app.add_option("--decimal-separator", separator,
                 "one character, instead of the locale's, for reading and for the table");

  try {
    app.parse(argc, argv);
    options.format = formats.at(format_name);
    if (options.from > options.to) {
      throw CLI::ValidationError("--from", "must not be above --to");
    }
    if (app.count("--decimal-separator") > 0) {
      if (separator.size() != 1) {
        throw CLI::ValidationError("--decimal-separator", "must be exactly one character");
      }
      options.decimal_separator = separator[0];
    }
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error, out, err);
    return status == 0 ? 0 : kExitUsage;
  }
  return options;
}

}  // namespace quorvix::plan
