#include "plan_run.h"

#include <iostream>
#include <sstream>

#include "planner.h"
#include "search/decimal_separator.h"

namespace quorvix::plan::testing {

PlanRun Plan(std::vector<std::string> args, const std::string& stdin_text) {
  args.insert(args.begin(), "quorvix-plan");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out;
  std::ostringstream err;
  std::istringstream in(stdin_text);
  std::streambuf* const real_stdin = std::cin.rdbuf(in.rdbuf());
  const int status = RunPlanner(static_cast<int>(argv.size()), argv.data(), out, err);
  std::cin.rdbuf(real_stdin);
  DecimalSeparator = '.';
  return {status, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Split(const std::string& line, char delimiter) {
  std::vector<std::string> fields;
  std::istringstream stream(line);
  for (std::string field; std::getline(stream, field, delimiter);) fields.push_back(field);
  if (!line.empty() && line.back() == delimiter) fields.emplace_back();
  return fields;
}

std::vector<std::string> Columns(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream stream(line);
  for (std::string field; stream >> field;) fields.push_back(field);
  return fields;
}

}  // namespace quorvix::plan::testing
