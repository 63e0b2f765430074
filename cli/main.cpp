#include <unistd.h>

#include <iostream>

#include "planner.h"

int main(int argc, char** argv) {
  return quorvix::plan::RunPlanner(argc, argv, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
