#include "planner.h"

#include <ostream>
#include <variant>

#include "plan_options.h"
#include "plan_summary.h"
#include "row_writer.h"
#include "search/candidate.h"
#include "search/decimal_separator.h"
#include "search/errors.h"
#include "search/extended.h"
#include "search/search_inputs.h"

namespace quorvix::plan {
namespace {

bool PassesFilters(const PlanOptions& options, const CandidateResult& candidate) {
  const Extended pd_khz = static_cast<Extended>(candidate.PdMHz) * 1000;
  if (options.pd_min_khz && pd_khz < *options.pd_min_khz) return false;
  if (options.pd_max_khz && pd_khz > *options.pd_max_khz) return false;
  if (options.n_min && candidate.NRounded < *options.n_min) return false;
  if (options.n_max && candidate.NRounded > *options.n_max) return false;
  return true;
}

// Filters only choose rows: every R is evaluated, so an error surfaces at
// the same R as in the window.
PlanSummary ListExactRatios(const PlanOptions& options, const SearchInputs& inputs,
                            RowWriter& writer) {
  PlanSummary summary;
  summary.from = options.from;
  summary.to = options.to;
  for (std::int64_t r = options.from; r <= options.to; ++r) {
    const CandidateResult candidate = EvaluateCandidate(inputs, r);
    summary.last_r = r;
    if (!candidate.Matched) continue;
    ++summary.exact_ratios;
    if (!summary.smallest) summary.smallest = candidate;
    if (!PassesFilters(options, candidate)) continue;
    writer.Row(candidate);
    if (++summary.listed == options.first) break;
  }
  return summary;
}

}  // namespace

int RunPlanner(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  const auto parsed = ParsePlanOptions(argc, argv, out, err);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  const PlanOptions& options = std::get<PlanOptions>(parsed);

  ReadDecimalSeparator();
  if (options.decimal_separator) DecimalSeparator = *options.decimal_separator;

  const auto writer = MakeRowWriter(options.format, out);
  try {
    const SearchInputs inputs =
        ReadSearchInputs(options.local_text, options.multiplier_text, options.std_text);
    writer->Begin();
    const PlanSummary summary = ListExactRatios(options, inputs, *writer);
    writer->End();
    writer->Summary(SummaryLine(summary));
  } catch (const Exception& error) {
    writer->End();
    out.flush();
    err << MessageForDisplay(error.Message()) << '\n';
    return kExitStopped;
  }
  return kExitRan;
}

}  // namespace quorvix::plan
