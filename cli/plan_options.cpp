#include "plan_options.h"

#include <CLI/CLI.hpp>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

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
    "  quorvix-plan --nearest 5 -- 11794.0001 96 10\n"
    "  quorvix-plan --channels los.txt 96 10    one LOCAL a line; - reads standard input\n"
    "Exit status: 0 ran (found or not), 1 an input or arithmetic error, 2 usage.";

// The two ways to call it, in place of the generated usage line.
class PlanFormatter : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App*, std::string name) const override {
    return "Usage: " + name + " [OPTIONS] [--] LOCAL MULTIPLIER STD\n       " + name +
           " [OPTIONS] --channels FILE [--] MULTIPLIER STD\n";
  }
};

}  // namespace

std::variant<PlanOptions, int> ParsePlanOptions(int argc, const char* const* argv,
                                                std::ostream& out, std::ostream& err) {
  PlanOptions options;
  std::string separator;
  std::vector<std::string> inputs(3);

  CLI::App app(kDescription, "quorvix-plan");
  app.footer(kFooter);
  app.formatter(std::make_shared<PlanFormatter>());
  // Not required one by one: with --channels the list gives LOCAL.
  app.add_option("LOCAL", inputs[0], "wanted local output, MHz");
  app.add_option("MULTIPLIER", inputs[1], "multiplication order (VCO to output)");
  app.add_option("STD", inputs[2], "reference standard, MHz");
  app.add_option("--from", options.from, "first R to evaluate")
      ->capture_default_str()
      ->check(CLI::Range(std::int64_t{1}, kLargestR));
  app.add_option("--to", options.to, "last R to evaluate (up to 2147483647)")
      ->capture_default_str()
      ->check(CLI::Range(std::int64_t{1}, kLargestR));
  app.add_option("--pd-min", options.filters.pd_min_khz, "list only phase detector >= this, kHz");
  app.add_option("--pd-max", options.filters.pd_max_khz, "list only phase detector <= this, kHz");
  app.add_option("--n-min", options.filters.n_min, "list only N >= this");
  app.add_option("--n-max", options.filters.n_max, "list only N <= this");
  app.add_option("--first", options.first, "stop after K listed rows")->check(CLI::PositiveNumber);
  const std::map<std::string, OutputFormat> formats = {
      {"table", OutputFormat::Table}, {"csv", OutputFormat::Csv}, {"json", OutputFormat::Json}};
  std::string format_name = "table";
  app.add_option("--format", format_name, "output format")
      ->capture_default_str()
      ->check(CLI::IsMember(formats));
  app.add_option("--decimal-separator", separator,
                 "one character, instead of the locale's, for reading and for the table");
  app.add_option("--nearest", options.nearest,
                 "list the K achievable outputs nearest the wanted one, exactly")
      ->check(CLI::PositiveNumber);
  app.add_option("--channels", options.channels,
                 "plan each LOCAL of FILE (one a line; - for standard input); give MULTIPLIER STD");

  try {
    app.parse(argc, argv);
    options.format = formats.at(format_name);
    const std::size_t given = app.count("LOCAL") + app.count("MULTIPLIER") + app.count("STD");
    if (options.channels) {
      if (given != 2) throw CLI::ValidationError("--channels", "give MULTIPLIER STD after it");
      options.multiplier_text = inputs[0];
      options.std_text = inputs[1];
    } else {
      if (given != 3) throw CLI::ValidationError("LOCAL MULTIPLIER STD", "all three are required");
      options.local_text = inputs[0];
      options.multiplier_text = inputs[1];
      options.std_text = inputs[2];
    }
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
