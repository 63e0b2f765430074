#include "cli/planner.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <ostream>
#include <variant>

#include "cli/channel_lines.h"
#include "cli/error_text.h"
#include "cli/exact/exact_solutions.h"
#include "cli/exact/nearest.h"
#include "cli/exit_status.h"
#include "cli/listing.h"
#include "cli/plan_options.h"
#include "cli/plan_rows.h"
#include "cli/plan_summary.h"
#include "cli/progress.h"
#include "cli/row_writer.h"
#include "search/candidate.h"
#include "search/decimal_separator.h"
#include "search/errors.h"
#include "search/number_text.h"
#include "search/search_inputs.h"
#include "search/str_to_int.h"

namespace quorvix::plan {
namespace {

// The output stream failed: the plan was not delivered in full.
class OutputFailed {
 public:
  explicit OutputFailed(int error) : error_(error) {}
  std::string Message() const {
    return std::string("cannot write the plan: ") +
           (error_ != 0 ? std::strerror(error_) : "the output was lost");
  }

 private:
  int error_;
};

// The whole-hertz plans cannot take what the window can still evaluate.
class NotPlannable : public Exception {
 public:
  using Exception::Exception;
};

// Standard error, kept clear of the progress line.
class Diagnostics {
 public:
  Diagnostics(std::ostream& err, bool is_terminal) : err_(err), progress_(err, is_terminal) {}
  Progress& progress() { return progress_; }
  void Line(const std::string& text) {
    progress_.Clear();
    err_ << text << '\n';
  }

 private:
  std::ostream& err_;
  Progress progress_;
};

// One wanted output to plan.
struct PlanRequest {
  std::string local_text;
  std::optional<Channel> channel;  // in a channel list
  std::string progress_label;      // names it in the progress line: "channel 3, "
};

// Plans wanted outputs into one writer, with the multiplier and reference
// of the command line.
class Plan {
 public:
  Plan(const PlanOptions& options, RowWriter& writer, std::ostream& out, Diagnostics& diagnostics)
      : options_(options), writer_(writer), out_(out), diagnostics_(diagnostics) {}

  // Writes the section of one wanted output and returns how many rows it
  // listed. Throws the reading or evaluation error: before the section
  // starts when the inputs cannot be read, after the rows before it
  // otherwise (the caller ends the section).
  std::int64_t Run(PlanRequest request) {
    const SearchInputs inputs =
        ReadSearchInputs(request.local_text, options_.multiplier_text, options_.std_text);
    std::vector<std::string> title;
    std::string echo = InputsLine(inputs);
    if (request.channel) {
      request.channel->local_cell = LocalCell(inputs);
      echo = "line " + std::to_string(request.channel->line) + ": " + echo;
    }
    if (options_.format == OutputFormat::Table) {
      title.push_back(echo);
      if (const auto note = HexadecimalNote(options_.multiplier_text, inputs.Multiplier)) {
        title.push_back(*note);
      }
    }
    writer_.Section(title, request.channel);
    section_open_ = true;
    rows_ = 0;
    if (options_.nearest) {
      RunNearest(inputs, request.progress_label);
    } else {
      RunListing(inputs, request.progress_label);
    }
    CheckOutput();
    return rows_;
  }

  // Whether the last Run got as far as its section.
  bool SectionOpen() const { return section_open_; }
  void CloseSection() { section_open_ = false; }

 private:
  void Row(const Cells& cells) {
    writer_.Row(cells);
    ++rows_;
    CheckOutput();
  }

  void CheckOutput() {
    if (out_.fail()) throw OutputFailed(errno);
  }

  void RunListing(const SearchInputs& inputs, const std::string& label) {
    const ListingResult listing = ListExactRatios(
        options_, inputs, [&](const CandidateResult& candidate) { Row(ListingCells(candidate)); },
        [&](std::int64_t r, std::int64_t found) {
          diagnostics_.progress().Update([&] {
            return label + "R " + IntToStr(r) + " of " + IntToStr(options_.to) + ", " +
                   IntToStr(found) + " exact";
          });
        });
    writer_.Summary(ListingSummaryLine(options_.from, options_.to, listing));
    // Below 1 Hz the reference has no whole-hertz structure to state.
    if (inputs.StdHz == 0) return;
    const ExactSolutions solutions = ExactSolutionsOf(inputs);
    writer_.Summary(StructureLine(solutions, options_.from, options_.to, true));
    if (!listing.stopped_early) {
      const auto disagreement = DisagreementLine(
          listing.exact_ratios, CountInRange(solutions, options_.from, options_.to));
      if (disagreement) writer_.Summary(*disagreement);
    }
  }

  void RunNearest(const SearchInputs& inputs, const std::string& label) {
    // The same errors as the listing raises for these inputs, from the same rule.
    CheckEvaluable(inputs);
    if (inputs.StdHz == 0) {
      throw NotPlannable("the reference, " + FloatToStr(inputs.StdMHz) +
                         " MHz, is below 1 Hz: the nearest outputs are planned in whole hertz");
    }
    const std::vector<NearestCandidate> nearest = NearestCandidates(
        inputs, options_.from, options_.to, *options_.nearest, options_.filters,
        [&](std::int64_t r) {
          diagnostics_.progress().Update(
              [&] { return label + "R " + IntToStr(r) + " of " + IntToStr(options_.to); });
        });
    for (const NearestCandidate& candidate : nearest) Row(NearestCells(inputs, candidate));
    writer_.Summary(NearestSummaryLine(nearest.size(), options_.from, options_.to));
    writer_.Summary(StructureLine(ExactSolutionsOf(inputs), options_.from, options_.to, false));
  }

  const PlanOptions& options_;
  RowWriter& writer_;
  std::ostream& out_;
  Diagnostics& diagnostics_;
  bool section_open_ = false;
  std::int64_t rows_ = 0;
};

std::vector<Column> ColumnsFor(const PlanOptions& options) {
  return options.nearest ? NearestColumns() : ListingColumns();
}

// Each line its own plan, planned as it arrives; a bad line is reported
// and the next one runs. `line` is the first line, read already.
int RunChannels(const PlanOptions& options, std::optional<ChannelLine> line,
                ChannelReader& reader, RowWriter& writer, std::ostream& out,
                Diagnostics& diagnostics) {
  Plan plan(options, writer, out, diagnostics);
  int status = kExitRan;
  std::uint64_t count = 0;
  for (; line; line = reader.Next()) {
    const Channel channel{line->number, line->text, ""};
    const std::string where = "line " + std::to_string(line->number) + ": ";
    std::string message;
    if (line->too_long) {
      message = "longer than " + std::to_string(kMaxChannelLineBytes) + " bytes";
    } else {
      try {
        const std::int64_t rows =
            plan.Run({line->text, channel, "channel " + std::to_string(++count) + ", "});
        writer.EndSection(rows > 0 ? "ok" : "none in range");
        plan.CloseSection();
        out.flush();  // a slow writer into a FIFO sees each channel's rows at once
        continue;
      } catch (const Exception& error) {
        message = ExplainedMessage(error);
      }
    }
    if (plan.SectionOpen()) {
      writer.EndSection(message);
      plan.CloseSection();
    } else {
      writer.UnreadableChannel(channel, message);
    }
    diagnostics.Line(where + message);
    status = kExitStopped;
  }
  return status;
}

// The descriptor of the channel list, or -1 with `reason` set.
int OpenChannelList(const std::string& name, int stdin_fd, std::string& reason) {
  if (name == "-") return stdin_fd;
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) reason = "cannot read channel list '" + Printable(name) + "': " + std::strerror(errno);
  return fd;
}

int Run(const PlanOptions& options, const PlannerStreams& streams, Diagnostics& diagnostics) {
  std::optional<ChannelReader> reader;
  int list_fd = -1;
  if (options.channels) {
    std::string reason;
    list_fd = OpenChannelList(*options.channels, streams.stdin_fd, reason);
    if (list_fd < 0) {
      diagnostics.Line(reason);
      return kExitUsage;
    }
    reader.emplace(list_fd, Printable(*options.channels == "-" ? "standard input" : *options.channels));
  }
  struct CloseList {
    int fd;
    bool owned;
    ~CloseList() {
      if (owned) ::close(fd);
    }
  } close_list{list_fd, options.channels && *options.channels != "-"};

  // A list that cannot be read at all presents no plan, not even a header.
  std::optional<ChannelLine> first_line;
  if (reader) {
    try {
      first_line = reader->Next();
    } catch (const ChannelListError& error) {
      diagnostics.Line(error.what());
      return kExitUsage;
    }
  }

  const auto writer = MakeRowWriter(
      options.format, options.channels ? Layout::ChannelList : Layout::SinglePlan, streams.out);
  writer->Begin(ColumnsFor(options));
  int status = kExitRan;
  if (reader) {
    try {
      status = RunChannels(options, std::move(first_line), *reader, *writer, streams.out, diagnostics);
    } catch (const ChannelListError& error) {
      writer->End();
      streams.out.flush();
      diagnostics.Line(error.what());
      return kExitUsage;
    }
  } else {
    Plan plan(options, *writer, streams.out, diagnostics);
    try {
      plan.Run({options.local_text, std::nullopt, ""});
    } catch (const Exception& error) {
      writer->End();
      streams.out.flush();
      diagnostics.Line(ExplainedMessage(error));
      return kExitStopped;
    }
  }
  writer->End();
  return status;
}

}  // namespace

int RunPlanner(int argc, const char* const* argv, const PlannerStreams& streams) {
  ReadDecimalSeparator();
  const auto parsed = ParsePlanOptions(argc, argv, DecimalSeparator, streams.out, streams.err);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const PlanOptions& options = std::get<PlanOptions>(parsed);
  DecimalSeparator = options.decimal_separator;

  Diagnostics diagnostics(streams.err, streams.err_is_terminal);
  int status = kExitRan;
  try {
    if (options.format != OutputFormat::Table) {
      // csv and json stay pure data; the note goes beside them.
      const std::optional<std::int32_t> multiplier = ParseInt(options.multiplier_text);
      const auto note =
          multiplier ? HexadecimalNote(options.multiplier_text, *multiplier) : std::nullopt;
      if (note) diagnostics.Line(*note);
    }
    status = Run(options, streams, diagnostics);
    errno = 0;
    streams.out.flush();
    if (streams.out.fail()) throw OutputFailed(errno);
  } catch (const OutputFailed& failure) {
    diagnostics.Line(failure.Message());
    return kExitOutputFailed;
  } catch (const std::bad_alloc&) {
    diagnostics.Line("quorvix-plan: out of memory");
    return kExitOutOfMemory;
  }
  return status;
}

}  // namespace quorvix::plan
