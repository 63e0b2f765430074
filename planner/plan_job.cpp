#include "planner/plan_job.h"

#include <sstream>
#include <variant>

#include "cli/channel_ranges.h"
#include "cli/error_text.h"
#include "cli/exit_status.h"
#include "cli/plan_options.h"
#include "cli/run_plan.h"
#include "cli/text_descriptor.h"
#include "search/decimal_separator.h"
#include "search/errors.h"
#include "search/search_inputs.h"

namespace quorvix::planner {
namespace {

struct LimitOption {
  const char* option;
  std::string PlannerInputs::*text;
  Field field;
};
const LimitOption kLimitOptions[] = {
    {"--from", &PlannerInputs::r_from, Field::RFrom},
    {"--to", &PlannerInputs::r_to, Field::RTo},
    {"--pd-min", &PlannerInputs::pd_min_khz, Field::PdMin},
    {"--pd-max", &PlannerInputs::pd_max_khz, Field::PdMax},
    {"--n-min", &PlannerInputs::n_min, Field::NMin},
    {"--n-max", &PlannerInputs::n_max, Field::NMax},
    {"--vco-min", &PlannerInputs::vco_min_mhz, Field::VcoMin},
    {"--vco-max", &PlannerInputs::vco_max_mhz, Field::VcoMax},
    {"--fom", &PlannerInputs::fom_dbc_hz, Field::Fom},
};

// The field of a usage error: "--from: must not be above --to" -> RFrom.
Field FieldOfUsageError(const std::string& message) {
  const std::string option = message.substr(0, message.find(':'));
  for (const LimitOption& limit : kLimitOptions) {
    if (option == limit.option) return limit.field;
  }
  if (option == "--first") return Field::Rows;
  if (option == "--nearest") return Field::Nearest;
  if (option == "--chip" || option == "--chip-file") return Field::Chip;
  if (option == "--channels" || option == "--common-r") return Field::Channels;
  return Field::General;
}

// Which typed input a reading error comes from, found by reading each one
// alone the way ReadSearchInputs reads it; General for an error of the
// arithmetic rather than of a text.
Field FieldOfReadingError(const plan::PlanOptions& options) {
  const auto fails = [](std::string_view local, std::string_view multiplier, std::string_view std) {
    try {
      ReadSearchInputs(local, multiplier, std);
      return false;
    } catch (const Exception&) {
      return true;
    }
  };
  if (!options.channels && fails(options.local_text, "1", "1")) return Field::Local;
  for (const std::string& text : options.multiplier_texts) {
    if (fails("1", text, "1")) return Field::Multipliers;
  }
  for (const std::string& text : options.std_texts) {
    if (fails("1", "1", text)) return Field::References;
  }
  return Field::General;
}

class JobListener final : public plan::PlanListener {
 public:
  explicit JobListener(const std::function<bool()>& cancelled) : cancelled_(cancelled) {}
  void Report(const std::string& line) override { reports.push_back(line); }
  void Progress(const std::function<std::string()>&) override {
    if (cancelled_()) throw PlanCancelled();
  }
  std::vector<std::string> reports;

 private:
  const std::function<bool()>& cancelled_;
};

// The typed channel list as the one-a-line list the planner reads, with the
// typed line each list line comes from; or the error of the typed text.
struct TypedChannels {
  std::string text;
  std::vector<std::uint64_t> source_lines;
  std::optional<std::string> error;  // "line 2: ..."
};
TypedChannels ExpandTypedChannels(const PlannerInputs& inputs) {
  TypedChannels channels;
  if (!inputs.use_channels) return channels;
  plan::ChannelExpansion expansion = plan::ExpandChannelRanges(inputs.channels, DecimalSeparator);
  if (expansion.error) {
    channels.error = "line " + std::to_string(expansion.error->line) + ": " +
                     plan::Printable(expansion.error->message);
  } else {
    channels.text = std::move(expansion.channels->text);
    channels.source_lines = std::move(expansion.channels->source_lines);
  }
  return channels;
}

// quorvix-plan's own reading of these arguments: the options, or the exit
// status and the first line of its message.
struct ParsedArguments {
  std::optional<plan::PlanOptions> options;
  int status = plan::kExitRan;
  std::string message;
};
ParsedArguments ParseArguments(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv = {"quorvix-plan"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  std::ostringstream messages;
  auto parsed = plan::ParsePlanOptions(static_cast<int>(argv.size()), argv.data(), DecimalSeparator,
                                       messages, messages);
  if (const int* status = std::get_if<int>(&parsed)) {
    const std::string text = messages.str();
    return {std::nullopt, *status, text.substr(0, text.find('\n'))};
  }
  ParsedArguments read;
  read.options = std::get<plan::PlanOptions>(parsed);
  return read;
}

struct Run {
  std::optional<plan::CollectedPlan> plan;
  int status = plan::kExitRan;
  std::vector<std::string> reports;
  std::optional<FieldError> usage_error;
};

Run RunOne(const std::vector<std::string>& arguments, const plan::ChipProfile* chip,
           const std::string& channel_text, const std::function<bool()>& cancelled,
           plan::PlanOptions* parsed_options) {
  const ParsedArguments parsed = ParseArguments(arguments);
  Run run;
  if (!parsed.options) {
    run.usage_error = FieldError{FieldOfUsageError(parsed.message), parsed.message};
    return run;
  }
  const plan::PlanOptions& options = *parsed.options;
  std::ostringstream out;
  if (parsed_options) *parsed_options = options;
  JobListener listener(cancelled);
  plan::TextDescriptor channels(channel_text);
  run.plan.emplace();
  run.status = plan::RunPlan(options, chip,
                             {out, listener, channels.fd(),
                              [&](plan::OutputFormat, plan::Layout layout) {
                                return plan::MakePlanCollector(*run.plan, layout);
                              }});
  run.reports = std::move(listener.reports);
  return run;
}

bool IsOk(const std::string& status) { return status == "ok" || status == "none in range"; }

}  // namespace

std::vector<std::string> PlanArguments(const PlannerInputs& inputs, const PlannerInputs& prefilled,
                                       RunKind kind) {
  std::vector<std::string> arguments;
  if (!inputs.chip.empty()) arguments.push_back("--chip=" + inputs.chip);
  if (!inputs.chip_file.empty()) arguments.push_back("--chip-file=" + inputs.chip_file);
  for (const LimitOption& limit : kLimitOptions) {
    const std::string& text = inputs.*limit.text;
    if (!text.empty() && text != prefilled.*limit.text) {
      arguments.push_back(std::string(limit.option) + "=" + text);
    }
  }
  if (kind == RunKind::Nearest) {
    arguments.push_back("--nearest=" + inputs.nearest);
  } else if (!inputs.rows.empty()) {
    arguments.push_back("--first=" + inputs.rows);
  }
  if (inputs.use_channels) arguments.push_back("--channels=-");
  if (kind == RunKind::CommonR) arguments.push_back("--common-r");
  arguments.push_back("--");
  if (!inputs.use_channels) arguments.push_back(inputs.local);
  arguments.push_back(inputs.multipliers);
  arguments.push_back(inputs.references);
  return arguments;
}

std::string CommandLine(const std::vector<std::string>& arguments) {
  std::string line = "quorvix-plan";
  for (const std::string& argument : arguments) {
    const bool plain = !argument.empty() &&
                       argument.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                  "0123456789-_=./,:+") == std::string::npos;
    if (plain) {
      line += " " + argument;
      continue;
    }
    line += " '";
    for (const char c : argument) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
    line += "'";
  }
  return line;
}

PlanAnswer RunPlanJob(const PlannerInputs& inputs, const PlannerInputs& prefilled,
                      const plan::ChipProfile* chip, const std::function<bool()>& cancelled) {
  PlanAnswer answer;
  // Step 1: a typed channel list becomes the one-a-line list the planner reads.
  const TypedChannels typed = ExpandTypedChannels(inputs);
  if (typed.error) {
    answer.errors.push_back({Field::Channels, *typed.error});
    answer.failed = true;
    return answer;
  }
  const std::string& channel_text = typed.text;
  const std::vector<std::uint64_t>& source_lines = typed.source_lines;
  const auto typed_line = [&](std::uint64_t line) {
    return line >= 1 && line <= source_lines.size() ? source_lines[line - 1] : line;
  };

  // Step 2: the exact plan (the listing, or the design for a chip or lists).
  const std::vector<std::string> arguments = PlanArguments(inputs, prefilled, RunKind::Exact);
  answer.command_line = CommandLine(arguments);
  plan::PlanOptions options;
  Run exact = RunOne(arguments, chip, channel_text, cancelled, &options);
  if (exact.usage_error) {
    answer.errors.push_back(*exact.usage_error);
    answer.failed = true;
    return answer;
  }
  if (inputs.use_channels) {
    // Each bad line under the list, by the line typed; the others stand.
    for (const plan::CollectedSection& section : exact.plan->sections) {
      if (section.channel && !IsOk(section.status)) {
        answer.errors.push_back({Field::Channels, "line " + std::to_string(typed_line(section.channel->line)) +
                                                      ": " + section.status});
      }
    }
  } else if (exact.status != plan::kExitRan) {
    const std::string message = exact.reports.empty() ? "the plan stopped" : exact.reports.back();
    answer.errors.push_back({FieldOfReadingError(options), message});
    answer.failed = true;
    return answer;
  } else {
    answer.notes = exact.reports;
  }
  answer.exact = std::move(exact.plan);

  // Step 3: the nearest outputs, when asked or when nothing is exact.
  const bool single = !options.Design() && !inputs.use_channels;
  answer.nearest_automatic = single && !inputs.nearest_always && answer.exact->RowCount() == 0;
  if (!options.Design() && (inputs.nearest_always || answer.nearest_automatic)) {
    Run nearest = RunOne(PlanArguments(inputs, prefilled, RunKind::Nearest), chip, channel_text,
                         cancelled, nullptr);
    if (nearest.usage_error) {
      answer.errors.push_back(*nearest.usage_error);
    } else if (nearest.status == plan::kExitRan || inputs.use_channels) {
      answer.nearest = std::move(nearest.plan);
    } else if (!nearest.reports.empty()) {
      answer.errors.push_back({Field::General, nearest.reports.back()});
    }
  }

  // Step 4: one R for the whole channel list.
  if (inputs.use_channels && inputs.common_r) {
    Run common = RunOne(PlanArguments(inputs, prefilled, RunKind::CommonR), chip, channel_text,
                        cancelled, nullptr);
    if (common.usage_error) {
      answer.errors.push_back(*common.usage_error);
    } else {
      answer.common_r = std::move(common.plan);
    }
  }
  return answer;
}

int ExportPlan(const PlannerInputs& inputs, const PlannerInputs& prefilled,
               const plan::ChipProfile* chip, RunKind kind, plan::OutputFormat format,
               std::ostream& out, std::vector<std::string>& report) {
  const TypedChannels typed = ExpandTypedChannels(inputs);
  if (typed.error) {
    report.push_back(*typed.error);
    return plan::kExitUsage;
  }
  std::vector<std::string> arguments = PlanArguments(inputs, prefilled, kind);
  arguments.insert(arguments.begin(),
                   format == plan::OutputFormat::Json  ? "--format=json"
                   : format == plan::OutputFormat::Csv ? "--format=csv"
                                                       : "--format=table");
  const ParsedArguments parsed = ParseArguments(arguments);
  if (!parsed.options) {
    report.push_back(parsed.message);
    return parsed.status;
  }
  const std::function<bool()> never = [] { return false; };
  JobListener listener(never);
  plan::TextDescriptor channels(typed.text);
  const int status = plan::RunPlan(*parsed.options, chip,
                                   {out, listener, channels.fd(), nullptr});
  report = std::move(listener.reports);
  return status;
}

}  // namespace quorvix::planner
