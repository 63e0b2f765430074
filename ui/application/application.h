// The application object's part: title, icon, fonts, and the default error
// handling for what a handler of the form raises.
#pragma once

#include <exception>

class QApplication;
class QWidget;

namespace quorvix::ui {

// Names the task-bar entry and captions every error box; it differs from
// the window's caption on purpose.
inline constexpr char kApplicationTitle[] = "QuorvixVer0.1";

// What the run time and the application object do before the form exists:
// read the decimal separator, set the title, the icon and the font of the
// error box.
void InitializeApplication(QApplication& application);

// Shows the main form with its task-bar entry named by the title.
void ShowMainForm(QWidget& form);

// The default error handling: a modal box captioned with the application
// title, the stop icon, one OK button and the error's message (with a "."
// appended after a letter, digit or wide character). Returns when the user
// dismisses it; the window goes on with the state the handler left.
void ShowException(const std::exception& error);

}  // namespace quorvix::ui
