#include "ui/controls/t_edit.h"

#include <QKeyEvent>
#include <limits>

namespace quorvix::ui {

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) { setMaxLength(std::numeric_limits<int>::max()); }

void TEdit::keyReleaseEvent(QKeyEvent* event) {
  QLineEdit::keyReleaseEvent(event);
  // A key held down repeats its press, not its release.
  if (!event->isAutoRepeat()) emit KeyUp();
}

}  // namespace quorvix::ui
