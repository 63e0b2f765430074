#include "planner.h"

#include <fstream>
#include <iostream>
#include <variant>

#include "channel_lines.h"
#include "exact/exact_solutions.h"
#include "exact/nearest.h"
#include "listing.h"
#include "plan_options.h"
#include "plan_rows.h"
#include "plan_summary.h"
#include "progress.h"
#include "row_writer.h"
#include "search/decimal_separator.h"
#include "search/errors.h"
#include "search/number_text.h"
#include "search/search_inputs.h"

namespace quorvix::plan {
namespace {

// Plans wanted outputs into one writer, with the multiplier and reference
// of the command line.
class Plan {
 public:
  Plan(const PlanOptions& options, RowWriter& writer, Progress& progress)
      : options_(options), writer_(writer), progress_(progress) {}

  // One wanted output under `title`: its rows (led by the output itself
  // when `with_local_column`) and summary. `progress_label` names it in the
  // progress line. Throws the reading or evaluation error after the rows
  // before it.
  void Run(const std::string& local_text, const std::string& title, bool with_local_column,
           const std::string& progress_label) {
    const SearchInputs inputs =
        ReadSearchInputs(local_text, options_.multiplier_text, options_.std_text);
    Cells prefix;
    if (with_local_column) prefix.push_back(LocalCell(inputs));
    writer_.Section(title);
    if (options_.nearest) {
      RunNearest(inputs, prefix, progress_label);
    } else {
      RunListing(inputs, prefix, progress_label);
    }
  }

 private:
  void RunListing(const SearchInputs& inputs, const Cells& prefix, const std::string& label) {
    const ListingResult listing = ListExactRatios(
        options_, inputs,
        [&](const CandidateResult& candidate) {
          writer_.Row(Join(prefix, ListingCells(candidate)));
        },
        [&](std::int64_t r, std::int64_t found) {
          progress_.Update([&] {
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

  void RunNearest(const SearchInputs& inputs, const Cells& prefix, const std::string& label) {
    CheckPlannable(inputs);
    const std::vector<NearestCandidate> nearest =
        NearestCandidates(inputs, options_.from, options_.to, *options_.nearest, options_.filters,
                          [&](std::int64_t r) {
                            progress_.Update([&] {
                              return label + "R " + IntToStr(r) + " of " + IntToStr(options_.to);
                            });
                          });
    for (const NearestCandidate& candidate : nearest) {
      writer_.Row(Join(prefix, NearestCells(inputs, candidate)));
    }
    writer_.Summary(NearestSummaryLine(nearest.size(), options_.from, options_.to));
    writer_.Summary(StructureLine(ExactSolutionsOf(inputs), options_.from, options_.to, false));
  }

  static Cells Join(const Cells& prefix, Cells cells) {
    cells.insert(cells.begin(), prefix.begin(), prefix.end());
    return cells;
  }

  const PlanOptions& options_;
  RowWriter& writer_;
  Progress& progress_;
};

std::vector<Column> ColumnsFor(const PlanOptions& options) {
  std::vector<Column> columns;
  if (options.channels) columns.push_back(LocalColumn());
  const std::vector<Column> rows = options.nearest ? NearestColumns() : ListingColumns();
  columns.insert(columns.end(), rows.begin(), rows.end());
  return columns;
}

void ReportError(std::ostream& out, std::ostream& err, const std::string& where,
                 const Exception& error) {
  out.flush();
  err << where << MessageForDisplay(error.Message()) << '\n';
}

// Each line its own plan; a bad line is reported and the next one runs.
int RunChannels(const PlanOptions& options, std::istream& lines, RowWriter& writer,
                Progress& progress, std::ostream& out, std::ostream& err) {
  const std::vector<ChannelLine> channels = ReadChannelLines(lines);
  Plan plan(options, writer, progress);
  int status = kExitRan;
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const ChannelLine& channel = channels[i];
    const std::string where = "line " + std::to_string(channel.number) + ": ";
    try {
      plan.Run(
          channel.text, where + channel.text, true,
          "channel " + std::to_string(i + 1) + " of " + std::to_string(channels.size()) + ", ");
    } catch (const Exception& error) {
      ReportError(out, err, where, error);
      status = kExitStopped;
    }
  }
  return status;
}

}  // namespace

int RunPlanner(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
               bool err_is_terminal) {
  const auto parsed = ParsePlanOptions(argc, argv, out, err);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const PlanOptions& options = std::get<PlanOptions>(parsed);

  ReadDecimalSeparator();
  if (options.decimal_separator) DecimalSeparator = *options.decimal_separator;

  std::ifstream channel_file;
  if (options.channels && *options.channels != "-") {
    channel_file.open(*options.channels);
    if (!channel_file) {
      err << "cannot read the channel list " << *options.channels << '\n';
      return kExitUsage;
    }
  }

  const auto writer = MakeRowWriter(options.format, out);
  writer->Begin(ColumnsFor(options));
  int status = kExitRan;
  {
    Progress progress(err, err_is_terminal);
    if (options.channels) {
      std::istream& lines = *options.channels == "-" ? std::cin : channel_file;
      status = RunChannels(options, lines, *writer, progress, out, err);
    } else {
      try {
        Plan(options, *writer, progress).Run(options.local_text, "", false, "");
      } catch (const Exception& error) {
        writer->End();
        ReportError(out, err, "", error);
        return kExitStopped;
      }
    }
  }
  writer->End();
  return status;
}

}  // namespace quorvix::plan
