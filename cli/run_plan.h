// A plan as a library call: what the command line and the planner window
// both run, with the options already read.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "cli/chips/chip_profile.h"
#include "cli/output_format.h"
#include "cli/plan_options.h"
#include "cli/row_writer.h"

namespace quorvix::plan {

// What a run tells its caller besides the rows.
class PlanListener {
 public:
  virtual ~PlanListener() = default;
  // A line beside the rows: an error (with its line number in a channel
  // list) or a note.
  virtual void Report(const std::string& line) = 0;
  // Called often while planning; `status` builds the text of the moment
  // only when it is shown. A caller that cancels the run throws from here,
  // and the exception leaves RunPlan as it is.
  virtual void Progress(const std::function<std::string()>& status) = 0;
};

// The output stream failed: the plan was not delivered in full.
class OutputFailed {
 public:
  explicit OutputFailed(int error) : error_(error) {}
  // "cannot write the plan: No space left on device"
  std::string Message() const;

 private:
  int error_;
};

struct PlanIo {
  std::ostream& out;  // where the writers write, checked after every row
  PlanListener& listener;
  int stdin_fd = 0;   // read for "--channels -"
  // The writer of a format and layout; the formats' own writers on `out`
  // unless a caller collects the rows itself.
  std::function<std::unique_ptr<RowWriter>(OutputFormat, Layout)> make_writer;

  std::unique_ptr<RowWriter> MakeWriter(OutputFormat format, Layout layout) const {
    return make_writer ? make_writer(format, layout) : MakeRowWriter(format, layout, out);
  }
};

// Plans as the options say (the listing, the nearest outputs, a design for
// a chip or lists, a channel list, a common R), writing rows through the
// writer, and returns the exit status (cli/exit_status.h). `chip` is the
// profile --chip named, or nullptr. Throws OutputFailed when `out` fails.
int RunPlan(const PlanOptions& options, const ChipProfile* chip, const PlanIo& io);

}  // namespace quorvix::plan
