// The command line that asks quorvix-plan for a request: what the planner
// window shows under its inputs, and how a plan is repeated at a terminal.
#pragma once

#include <string>
#include <vector>

#include "plan/request.h"

namespace quorvix::plan {

// The arguments after the program's name, options first, defaults left out,
// numbers written with the request's decimal separator (named when it is
// not "."). Reading them back with the command line's parser, in a "."
// locale, gives the request again.
//   {local "11794", multiplier "96", std "10", first 1000}
//     -> {"--first=1000", "--", "11794", "96", "10"}
std::vector<std::string> CommandLineOf(const PlanRequest& request);

// "quorvix-plan" and the arguments, each quoted for a POSIX shell where it
// needs it; one with control bytes in bash's $'...' with them as \xHH, so
// the line is safe to show and still runs.
//   {"--chip=ADF4351", "--", "9750", "4", "25"} -> "quorvix-plan --chip=ADF4351 -- 9750 4 25"
//   {""} -> "quorvix-plan ''"   {"a\x1b'"} -> "quorvix-plan $'a\\x1b\\''"
std::string ShellLine(const std::vector<std::string>& arguments);

}  // namespace quorvix::plan
