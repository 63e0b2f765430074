// A push button with the keyboard of a classic dialog.
#pragma once

#include <QPushButton>

namespace quorvix::ui {

// Enter presses it while it has the focus; the arrow keys move the focus to
// the next (Right, Down) or previous (Left, Up) enabled control in tab order,
// tab stop or not; a plain letter presses the button of the window whose
// caption marks that letter with "&".
class TButton : public QPushButton {
  Q_OBJECT

 public:
  explicit TButton(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void MoveFocus(bool forward);
  bool PressAccelerator(const QString& typed);
};

}  // namespace quorvix::ui
