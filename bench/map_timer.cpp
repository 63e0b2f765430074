// Starts a program and reports how long it took until its first top-level
// window was mapped on the X server, and its peak resident memory then.
//   map_timer PROGRAM [ARGS...]  ->  "map_ms 74.2 peak_kb 28412"
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

long PeakResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: map_timer PROGRAM [ARGS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "map_timer: cannot open the display\n");
    return 1;
  }
  // Subscribe before the program starts, so its MapNotify cannot be missed.
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect) break;
  }
  const auto mapped = std::chrono::steady_clock::now();
  // Let the first paint finish before reading the peak.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const long peak_kb = PeakResidentKilobytes(child);
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(display);

  const double map_ms = std::chrono::duration<double, std::milli>(mapped - start).count();
  std::printf("map_ms %.1f peak_kb %ld\n", map_ms, peak_kb);
  return 0;
}
