// A push button with the keyboard of a classic dialog.
#pragma once

#include <QPushButton>

namespace quorvix::ui {

// Enter presses it while it has the focus; the arrow keys move the focus to
// the next (Right, Down) or previous (Left, Up) enabled control in tab order,
// tab stop or not; a plain letter presses the button of the window whose
// caption marks that letter with "&". Alt with that letter presses it from
// anywhere in the window, with or without Shift. Disabled while it has the
// focus, it gives the focus up to its window: no control holds it then.
class TButton : public QPushButton {
  Q_OBJECT

 public:
  explicit TButton(QWidget* parent = nullptr);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void MoveFocus(bool forward);
  bool PressAccelerator(const QString& typed);
  void GrabShiftedAccelerator();

  // Qt grabs Alt+letter for the "&" itself; this is the Alt+Shift+letter one.
  int shifted_shortcut_id_ = 0;
  QString shifted_letter_;
};

}  // namespace quorvix::ui
