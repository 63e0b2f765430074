#include "cli/run_plan.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>

#include "cli/channel_lines.h"
#include "cli/design/combination.h"
#include "cli/design/common_r.h"
#include "cli/design/design_rows.h"
#include "cli/design/design_run.h"
#include "cli/design/highest_pd_first.h"
#include "cli/error_text.h"
#include "cli/exact/exact_solutions.h"
#include "cli/exact/nearest.h"
#include "cli/exact/rational_text.h"
#include "cli/exit_status.h"
#include "cli/listing.h"
#include "cli/plan_rows.h"
#include "cli/plan_summary.h"
#include "search/candidate.h"
#include "search/errors.h"
#include "search/number_text.h"
#include "search/search_inputs.h"

namespace quorvix::plan {

std::string OutputFailed::Message() const {
  return std::string("cannot write the plan: ") +
         (error_ != 0 ? std::strerror(error_) : "the output was lost");
}

namespace {

// The whole-hertz plans cannot take what the window can still evaluate.
class NotPlannable : public Exception {
 public:
  using Exception::Exception;
};

// Raises what every R of these inputs raises, then refuses a reference that
// whole hertz cannot hold (below 1 Hz); `what` names the plan refused.
void CheckWholeHertz(const SearchInputs& inputs, const std::string& what) {
  CheckEvaluable(inputs);
  if (inputs.StdHz == 0) {
    throw NotPlannable("the reference, " + FloatToStr(inputs.StdMHz) + " MHz, is below 1 Hz: " +
                       what + " planned in whole hertz");
  }
}

// The output stream failed part-way: the plan is no longer delivered in full.
void CheckOutput(std::ostream& out) {
  if (out.fail()) throw OutputFailed(errno);
}

// One wanted output to plan.
struct PlanRequest {
  std::string local_text;
  std::optional<Channel> channel;  // in a channel list
  std::string progress_label;      // names it in the progress line: "channel 3, "
};

// The multipliers and references of the command line, with `local_text`,
// read as the window reads them: each pair is one SearchInputs. Throws the
// first reading error, or the evaluation's error for a pair that no R can
// evaluate, or NotPlannable for a reference below 1 Hz.
std::vector<SearchInputs> ReadCombinations(const PlanOptions& options, const std::string& local_text);

// The limits of a design run: the chip's, narrowed by the options.
DesignLimits LimitsOf(const PlanOptions& options, const ChipProfile* chip) {
  DesignLimits limits{options.from, options.to, options.filters, options.vco_min_hz,
                      options.vco_max_hz, chip};
  if (chip) {
    limits.vco_min_hz = std::max(limits.vco_min_hz.value_or(chip->vco_min_hz), chip->vco_min_hz);
    limits.vco_max_hz = std::min(limits.vco_max_hz.value_or(chip->vco_max_hz), chip->vco_max_hz);
  }
  return limits;
}

DesignColumns ColumnsShown(const PlanOptions& options, const ChipProfile* chip) {
  DesignColumns shown;
  shown.chip = chip != nullptr;
  shown.prescaler = chip && !chip->prescalers.empty();
  shown.fom_dbc_hz = options.fom_dbc_hz;
  if (!shown.fom_dbc_hz && chip) shown.fom_dbc_hz = chip->fom_dbc_hz;
  return shown;
}

// Plans wanted outputs into one writer, with the multiplier and reference
// of the command line.
class Plan {
 public:
  Plan(const PlanOptions& options, const ChipProfile* chip, RowWriter& writer, std::ostream& out,
       PlanListener& diagnostics)
      : options_(options), chip_(chip), writer_(writer), out_(out), diagnostics_(diagnostics) {}

  // Writes the section of one wanted output and returns how many rows it
  // listed. Throws the reading or evaluation error: before the section
  // starts when the inputs cannot be read, after the rows before it
  // otherwise (the caller ends the section).
  std::int64_t Run(PlanRequest request) {
    if (options_.Design()) return RunDesign(std::move(request));
    const SearchInputs inputs =
        ReadSearchInputs(request.local_text, options_.multiplier_text, options_.std_text);
    OpenSection(request, {inputs}, HexadecimalNote(options_.multiplier_text, inputs.Multiplier));
    if (options_.nearest) {
      RunNearest(inputs, request.progress_label);
    } else {
      RunListing(inputs, request.progress_label);
    }
    CheckOutput(out_);
    return rows_;
  }

  // Whether the last Run got as far as its section.
  bool SectionOpen() const { return section_open_; }
  void CloseSection() { section_open_ = false; }

 private:
  // Starts the section of one wanted output: the table's title is the
  // inputs as read ("line N: " first in a channel list), then `more`.
  void OpenSection(PlanRequest& request, const std::vector<SearchInputs>& combinations,
                   const std::optional<std::string>& more) {
    std::string echo = InputsLine(combinations, options_.std_texts.size());
    if (request.channel) {
      request.channel->local_cell = LocalCell(combinations.front());
      echo = "line " + std::to_string(request.channel->line) + ": " + echo;
    }
    std::vector<std::string> title;
    if (options_.format == OutputFormat::Table) {
      title.push_back(echo);
      if (more) title.push_back(*more);
    }
    writer_.Section(title, request.channel);
    section_open_ = true;
    rows_ = 0;
  }

  void Row(const Cells& cells) {
    diagnostics_.Progress([&] { return IntToStr(rows_) + " rows so far"; });
    writer_.Row(cells);
    ++rows_;
    CheckOutput(out_);
  }

  std::int64_t RunDesign(PlanRequest request) {
    const std::vector<SearchInputs> combinations = ReadCombinations(options_, request.local_text);
    OpenSection(request, combinations,
                chip_ ? std::optional<std::string>(ChipLine(*chip_)) : std::nullopt);
    const DesignLimits limits = LimitsOf(options_, chip_);
    const DesignResult result =
        WriteDesign(CombinationsOf(combinations, limits), limits, ColumnsShown(options_, chip_),
                    options_.first, [&](const Cells& cells) { Row(cells); });
    for (const std::string& line : result.summary) writer_.Summary(line);
    CheckOutput(out_);
    return rows_;
  }

  void RunListing(const SearchInputs& inputs, const std::string& label) {
    const ListingResult listing = ListExactRatios(
        options_, inputs, [&](const CandidateResult& candidate) { Row(ListingCells(candidate)); },
        [&](std::int64_t r, std::int64_t found) {
          diagnostics_.Progress([&] {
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
    CheckWholeHertz(inputs, "the nearest outputs are");
    const std::vector<NearestCandidate> nearest = NearestCandidates(
        inputs, options_.from, options_.to, *options_.nearest, options_.filters,
        [&](std::int64_t r) {
          diagnostics_.Progress(
              [&] { return label + "R " + IntToStr(r) + " of " + IntToStr(options_.to); });
        });
    for (const NearestCandidate& candidate : nearest) Row(NearestCells(inputs, candidate));
    writer_.Summary(NearestSummaryLine(nearest.size(), options_.from, options_.to));
    writer_.Summary(StructureLine(ExactSolutionsOf(inputs), options_.from, options_.to, false));
  }

  const PlanOptions& options_;
  const ChipProfile* chip_;
  RowWriter& writer_;
  std::ostream& out_;
  PlanListener& diagnostics_;
  bool section_open_ = false;
  std::int64_t rows_ = 0;
};

std::vector<SearchInputs> ReadCombinations(const PlanOptions& options, const std::string& local_text) {
  std::vector<SearchInputs> combinations;
  for (const std::string& multiplier : options.multiplier_texts) {
    for (const std::string& reference : options.std_texts) {
      combinations.push_back(ReadSearchInputs(local_text, multiplier, reference));
    }
  }
  for (const SearchInputs& inputs : combinations) CheckWholeHertz(inputs, "chips and lists are");
  return combinations;
}

std::vector<Column> ColumnsFor(const PlanOptions& options, const ChipProfile* chip) {
  if (options.Design()) return DesignRowColumns(ColumnsShown(options, chip));
  return options.nearest ? NearestColumns() : ListingColumns();
}

// Each line its own plan, planned as it arrives; a bad line is reported
// and the next one runs. `line` is the first line, read already.
int RunChannels(const PlanOptions& options, const ChipProfile* chip,
                std::optional<ChannelLine> line, ChannelReader& reader, RowWriter& writer,
                std::ostream& out, PlanListener& diagnostics) {
  Plan plan(options, chip, writer, out, diagnostics);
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
    diagnostics.Report(where + message);
    out.flush();  // the bad line's row too, without relying on cerr's tie to cout
    status = kExitStopped;
  }
  return status;
}

// One R for every channel: the whole list is read first (the answer needs
// every channel), a bad line is reported and left out.
int RunCommonR(const PlanOptions& options, const ChipProfile* chip,
               std::optional<ChannelLine> line, ChannelReader& reader,
               const PlanIo& streams, PlanListener& diagnostics) {
  int status = kExitRan;
  std::vector<ChannelCombinations> channels;
  std::vector<std::string> locals;
  for (; line; line = reader.Next()) {
    const std::string where = "line " + std::to_string(line->number) + ": ";
    try {
      if (line->too_long) {
        throw NotPlannable("longer than " + std::to_string(kMaxChannelLineBytes) + " bytes");
      }
      channels.push_back({line->number, ReadCombinations(options, line->text)});
      locals.push_back(LocalCell(channels.back().combinations.front()));
    } catch (const Exception& error) {
      diagnostics.Report(where + ExplainedMessage(error));
      status = kExitStopped;
    }
  }
  const DesignLimits limits = LimitsOf(options, chip);
  const CommonRPlan plan = CommonROf(channels, limits);
  const DesignColumns shown = ColumnsShown(options, chip);
  // The table has a row per R with every channel's N; csv and json a row
  // per channel and R.
  const bool wide = options.format == OutputFormat::Table;
  std::vector<Column> columns = CommonRKeyColumns(shown);
  if (wide) {
    for (const std::string& local : locals) columns.push_back({"n", "N " + local, 10});
  } else {
    columns.push_back({"local_mhz", "Local (MHz)", 14});
    columns.push_back({"n", "N", 10});
  }
  const auto writer = streams.MakeWriter(options.format, Layout::SinglePlan);
  writer->Begin(columns);
  std::vector<std::string> title;
  if (wide) {
    title.push_back("common R for " + std::to_string(channels.size()) + " channels");
    if (chip) title.push_back(ChipLine(*chip));
  }
  writer->Section(title, std::nullopt);
  std::vector<Combination> keys;
  for (const CommonCombination& common : plan.commons) keys.push_back(common.combination);
  std::int64_t rows = 0;
  ForEachHighestPdFirst(keys, [&](const Combination& key, Int128 k) {
    if (options.first && rows == *options.first) return false;
    const std::vector<Int128>& per_channel_n =
        plan.commons[static_cast<std::size_t>(&key - keys.data())].per_channel_n;
    const Cells lead = CommonRKeyCells(shown, key, key.R(k));
    if (wide) {
      Cells cells = lead;
      for (const Int128 n : per_channel_n) cells.push_back(Int128Text(k * n));
      writer->Row(cells);
    } else {
      for (std::size_t i = 0; i < per_channel_n.size(); ++i) {
        Cells cells = lead;
        cells.push_back(locals[i]);
        cells.push_back(Int128Text(k * per_channel_n[i]));
        writer->Row(cells);
      }
    }
    ++rows;
    diagnostics.Progress([&] { return IntToStr(rows) + " common R so far"; });
    CheckOutput(streams.out);
    return true;
  });
  writer->Summary(IntToStr(rows) + (rows == 1 ? " common R" : " common R values") + " for " +
                  std::to_string(channels.size()) + " channels, highest phase detector first");
  for (const std::string& note : plan.notes) writer->Summary(note);
  writer->End();
  return status;
}

// The descriptor of the channel list, or -1 with `reason` set.
int OpenChannelList(const std::string& name, int stdin_fd, std::string& reason) {
  if (name == "-") return stdin_fd;
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) reason = "cannot read channel list '" + Printable(name) + "': " + std::strerror(errno);
  return fd;
}

}  // namespace

int RunPlan(const PlanOptions& options, const ChipProfile* chip, const PlanIo& streams) {
  PlanListener& diagnostics = streams.listener;
  std::optional<ChannelReader> reader;
  int list_fd = -1;
  if (options.channels) {
    std::string reason;
    list_fd = OpenChannelList(*options.channels, streams.stdin_fd, reason);
    if (list_fd < 0) {
      diagnostics.Report(reason);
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
      diagnostics.Report(error.what());
      return kExitUsage;
    }
  }

  if (options.common_r) {
    try {
      return RunCommonR(options, chip, std::move(first_line), *reader, streams, diagnostics);
    } catch (const ChannelListError& error) {
      diagnostics.Report(error.what());
      return kExitUsage;
    }
  }
  const auto writer = streams.MakeWriter(options.format,
                                        options.channels ? Layout::ChannelList : Layout::SinglePlan);
  writer->Begin(ColumnsFor(options, chip));
  int status = kExitRan;
  if (reader) {
    try {
      status = RunChannels(options, chip, std::move(first_line), *reader, *writer, streams.out,
                           diagnostics);
    } catch (const ChannelListError& error) {
      writer->End();
      streams.out.flush();
      diagnostics.Report(error.what());
      return kExitUsage;
    }
  } else {
    Plan plan(options, chip, *writer, streams.out, diagnostics);
    try {
      plan.Run({options.local_text, std::nullopt, ""});
    } catch (const Exception& error) {
      writer->End();
      streams.out.flush();
      diagnostics.Report(ExplainedMessage(error));
      return kExitStopped;
    }
  }
  writer->End();
  return status;
}

}  // namespace quorvix::plan
