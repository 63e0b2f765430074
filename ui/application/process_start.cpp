#include "ui/application/process_start.h"

#include <cstdlib>

namespace quorvix::ui {
namespace {

char kProgramName[] = "quorvix";

}  // namespace

ProcessStart::ProcessStart(int argc, char* argv[]) {
  argv_[0] = argc > 0 && argv[0] != nullptr ? argv[0] : kProgramName;
  // Not overwriting: a session that has a bus says where it is.
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

}  // namespace quorvix::ui
