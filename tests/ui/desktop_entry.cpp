#include "tests/ui/desktop_entry.h"

#include <QFile>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace quorvix::ui::testing {

QString WindowClass(WId window) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return {};
  XClassHint hint{};
  QString window_class;
  if (XGetClassHint(display, static_cast<Window>(window), &hint) != 0) {
    window_class = QString::fromLocal8Bit(hint.res_class);
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  XCloseDisplay(display);
  return window_class;
}

QString DesktopEntryValue(const QString& path, const QString& key) {
  QFile entry(path);
  if (!entry.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  while (!entry.atEnd()) {
    const QString line = QString::fromUtf8(entry.readLine()).trimmed();
    if (line.startsWith(key + '=')) return line.mid(key.size() + 1);
  }
  return {};
}

}  // namespace quorvix::ui::testing
