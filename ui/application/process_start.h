// What the process hands Qt before the application object exists.
#pragma once

namespace quorvix::ui {

// Construct it first in main and keep it for the application's life (Qt
// keeps references to argc and argv). It gives Qt:
// - the program name alone as the command line: the tool takes none, so
//   none of Qt's own options (-title, -geometry, -name, -style ...) acts;
// - an environment in which Qt's D-Bus support starts no bus daemon: an
//   unset DBUS_SESSION_BUS_ADDRESS becomes "disabled:" (no "dbus-launch
//   --autolaunch" along PATH); one that is set is kept, so accessibility
//   still reaches a running session bus.
class ProcessStart {
 public:
  ProcessStart(int argc, char* argv[]);
  ProcessStart(const ProcessStart&) = delete;
  ProcessStart& operator=(const ProcessStart&) = delete;

  int& argc() { return argc_; }
  char** argv() { return argv_; }

 private:
  int argc_ = 1;
  char* argv_[2] = {};
};

}  // namespace quorvix::ui
