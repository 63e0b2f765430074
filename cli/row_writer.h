// The listed rows in one of the output formats.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "plan_options.h"
#include "search/candidate.h"

namespace quorvix::plan {

class RowWriter {
 public:
  virtual ~RowWriter() = default;
  virtual void Begin() = 0;
  virtual void Row(const CandidateResult& candidate) = 0;
  // Closes what Begin opened; called whether or not the run succeeded.
  virtual void End() = 0;
  // The closing line of a complete run; only the table shows it.
  virtual void Summary(const std::string& line) = 0;
};

// table: aligned columns, numbers with DecimalSeparator, then the summary.
// csv: header vco_mhz,pd_khz,n,r; json: an array of objects with those keys.
// Both csv and json write numbers with ".".
std::unique_ptr<RowWriter> MakeRowWriter(OutputFormat format, std::ostream& out);

}  // namespace quorvix::plan
