// The name of the tool's entry on the task bar.
#pragma once

class QWidget;

namespace quorvix::ui {

// Names the main window's task-bar entry with the application title, which
// differs from its caption: its icon text, which X11 desktops read from
// _NET_WM_ICON_NAME and, on older ones, WM_ICON_NAME. Qt sets only the
// first, so on X11 the second is set here.
void NameTaskBarEntry(QWidget& main_form);

}  // namespace quorvix::ui
