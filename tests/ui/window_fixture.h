// A freshly created main window, shown and active, and the keyboard and
// error-box helpers the window tests share.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "ui/Unit1.h"

namespace quorvix::ui::testing {

// Creates the window as the application does, shows it and waits until it
// has the keyboard.
std::unique_ptr<TForm1> ShowNewForm();

// A key as a real keyboard delivers it: the press goes to the widget that
// has the focus, the release to the widget that has it when the key comes
// up, which is another one when the press moved the focus.
void PressAndRelease(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Types text into whatever has the focus, key by key.
void Type(const QString& text);

// What the error box showed, read while it was open; it is then dismissed
// with OK so the test goes on.
struct ErrorBoxSeen {
  bool shown = false;
  QString caption;
  QString text;
  Qt::TextFormat text_format = Qt::AutoText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
};

// Watches for the application's error box from now until destroyed.
class ErrorBoxWatcher {
 public:
  ErrorBoxWatcher();
  const ErrorBoxSeen& seen() const { return seen_; }

 private:
  void Poll();
  QTimer timer_;
  ErrorBoxSeen seen_;
};

}  // namespace quorvix::ui::testing
