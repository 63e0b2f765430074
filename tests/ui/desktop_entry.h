// A desktop entry and the window it belongs to, as a desktop pairs them: on
// X11 through the window's class, which the entry's StartupWMClass names.
// Xlib's macros clash with Qt's names, so they stay inside desktop_entry.cpp.
#pragma once

#include <qwindowdefs.h>
#include <QString>

namespace quorvix::ui::testing {

// The WM_CLASS class of an X11 window, the part StartupWMClass names; empty
// when there is no display or no class.
QString WindowClass(WId window);

// The value of `key` in the desktop entry at `path`: "StartupWMClass" ->
// "QuorvixVer0.1". Empty when the file or the key is missing.
QString DesktopEntryValue(const QString& path, const QString& key);

}  // namespace quorvix::ui::testing
