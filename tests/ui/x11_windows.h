// Another program's top-level window as an X client sees it. Xlib's macros
// clash with Qt's names, so they stay inside x11_windows.cpp.
#pragma once

#include <QRect>
#include <memory>

namespace quorvix::ui::testing {

class X11Windows {
 public:
  // Connects to $DISPLAY; Usable() says whether that worked.
  X11Windows();
  ~X11Windows();
  X11Windows(const X11Windows&) = delete;
  X11Windows& operator=(const X11Windows&) = delete;

  bool Usable() const;

  // The last mapped top-level window on the server, 0 while there is none.
  // With no window manager, that is the one the program under test mapped.
  unsigned long MappedTopLevel() const;

  // Its place and size on the screen.
  QRect Geometry(unsigned long window) const;

  // Asks it to close, as a window manager's close button does.
  void AskToClose(unsigned long window) const;

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace quorvix::ui::testing
