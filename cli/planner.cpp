#include "cli/planner.h"

#include <cerrno>
#include <new>
#include <ostream>
#include <variant>

#include "cli/chips/chip_catalog.h"
#include "cli/chips/chip_file.h"
#include "cli/error_text.h"
#include "cli/exit_status.h"
#include "cli/plan_options.h"
#include "cli/plan_rows.h"
#include "cli/run_plan.h"
#include "cli/terminal_diagnostics.h"
#include "search/decimal_separator.h"
#include "search/str_to_int.h"

namespace quorvix::plan {
namespace {

// Where csv and json stay pure data, the hexadecimal note goes beside them.
void NoteHexadecimalMultiplier(const PlanOptions& options, TerminalDiagnostics& diagnostics) {
  if (options.format == OutputFormat::Table) return;
  const std::optional<std::int32_t> multiplier = ParseInt(options.multiplier_text);
  const auto note = multiplier ? HexadecimalNote(options.multiplier_text, *multiplier) : std::nullopt;
  if (note) diagnostics.Report(*note);
}

int PlanWithChips(const PlanOptions& options, const PlannerStreams& streams,
                  TerminalDiagnostics& diagnostics) {
  std::vector<ChipProfile> chips;
  if (options.chip || options.chip_file || options.list_chips) {
    try {
      chips = LoadChipCatalog(options.chip_file);
    } catch (const ChipFileError& error) {
      diagnostics.Report(error.what());
      return kExitUsage;
    }
  }
  if (options.list_chips) {
    for (const ChipProfile& profile : chips) streams.out << profile.name << "  " << profile.summary << '\n';
    return kExitRan;
  }
  const ChipProfile* chip = options.chip ? FindChip(chips, *options.chip) : nullptr;
  if (options.chip && !chip) {
    std::string names;
    for (const ChipProfile& profile : chips) names += (names.empty() ? "" : ", ") + profile.name;
    diagnostics.Report("no chip profile '" + Printable(*options.chip) + "'; there are: " + names);
    return kExitUsage;
  }
  return RunPlan(options, chip, {streams.out, diagnostics, streams.stdin_fd, nullptr});
}

}  // namespace

int RunPlanner(int argc, const char* const* argv, const PlannerStreams& streams) {
  ReadDecimalSeparator();
  const auto parsed = ParsePlanOptions(argc, argv, DecimalSeparator, streams.out, streams.err);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const PlanOptions& options = std::get<PlanOptions>(parsed);
  DecimalSeparator = options.decimal_separator;

  TerminalDiagnostics diagnostics(streams.err, streams.err_is_terminal);
  try {
    NoteHexadecimalMultiplier(options, diagnostics);
    const int status = PlanWithChips(options, streams, diagnostics);
    errno = 0;
    streams.out.flush();
    if (streams.out.fail()) throw OutputFailed(errno);
    return status;
  } catch (const OutputFailed& failure) {
    diagnostics.Report(failure.Message());
    return kExitOutputFailed;
  } catch (const std::bad_alloc&) {
    diagnostics.Report("quorvix-plan: out of memory");
    return kExitOutOfMemory;
  }
}

}  // namespace quorvix::plan
