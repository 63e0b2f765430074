// quorvix-plan as a function, so tests run the whole program in-process.
#pragma once

#include <iosfwd>

namespace quorvix::plan {

inline constexpr int kExitRan = 0;
inline constexpr int kExitStopped = 1;  // an input or arithmetic error

// Parses the command line and plans: the window-faithful listing of exact
// ratios, or with --nearest the nearest achievable outputs, for one wanted
// output or for each line of a channel list. Returns the exit status. A
// progress line goes to `err` only when `err_is_terminal`.
int RunPlanner(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
               bool err_is_terminal = false);

}  // namespace quorvix::plan
