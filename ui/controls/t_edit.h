// A single-line input box that reports every key released in it.
#pragma once

#include <QLineEdit>

namespace quorvix::ui {

// Entering it with Tab or Shift+Tab selects its whole text (a click does
// not); its length is unlimited.
class TEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TEdit(QWidget* parent = nullptr);

 signals:
  // A key came up while the box had the focus: any key, changing the text
  // or not, including the Tab whose press moved the focus here.
  void KeyUp();

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
};

}  // namespace quorvix::ui
