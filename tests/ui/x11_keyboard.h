// Real key events through the X server, from the XTest extension. Xlib's
// macros clash with Qt's names, so they stay inside x11_keyboard.cpp.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace quorvix::ui::testing {

class X11Keyboard {
 public:
  // Connects to $DISPLAY; Usable() says whether that and XTest worked.
  X11Keyboard();
  ~X11Keyboard();
  X11Keyboard(const X11Keyboard&) = delete;
  X11Keyboard& operator=(const X11Keyboard&) = delete;

  bool Usable() const;

  // Gives the input focus to a top-level window (no window manager does).
  void FocusWindow(unsigned long window_id);

  // Presses and releases Tab as a keyboard would; each event goes to
  // whatever has the input focus when the server delivers it.
  void PressTab();

  // Presses the keys in order, then releases them in reverse, like a chord:
  // {"Alt_L", "Shift_L", "c"}. Names are X keysym names.
  void PressChord(const std::vector<std::string>& keys);

 private:
  struct Connection;
  std::unique_ptr<Connection> connection_;
};

}  // namespace quorvix::ui::testing
