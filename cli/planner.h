// quorvix-plan as a function, so tests run the whole program in-process.
#pragma once

#include <iosfwd>

namespace quorvix::plan {

inline constexpr int kExitRan = 0;
inline constexpr int kExitStopped = 1;  // an input or arithmetic error

// Parses the command line, evaluates every R from --from to --to in rising
// order as repeated "next" presses would, and writes each exact ratio that
// passes the filters. Returns the exit status.
int RunPlanner(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace quorvix::plan
