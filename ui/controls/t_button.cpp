#include "t_button.h"

#include <QKeyEvent>

namespace quorvix::ui {
namespace {

bool CanTakeFocus(const QWidget* widget) {
  return widget->focusPolicy() != Qt::NoFocus && widget->isEnabled() &&
         widget->isVisibleTo(widget->window());
}

// The letter after a single "&" in a caption, lower-cased: "Close(&C)" -> "c".
QString AcceleratorOf(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return caption.mid(i + 1, 1).toLower();
  }
  return {};
}

}  // namespace

TButton::TButton(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
  setDefault(false);
}

void TButton::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      click();
      return;
    case Qt::Key_Right:
    case Qt::Key_Down:
      MoveFocus(true);
      return;
    case Qt::Key_Left:
    case Qt::Key_Up:
      MoveFocus(false);
      return;
    default:
      break;
  }
  const bool plain = (event->modifiers() & ~Qt::ShiftModifier & ~Qt::KeypadModifier) == 0;
  if (plain && PressAccelerator(event->text())) return;
  QPushButton::keyPressEvent(event);
}

// The focus chain is the tab order; unlike Tab, arrows also stop at
// controls that are not tab stops.
void TButton::MoveFocus(bool forward) {
  QWidget* next = this;
  do {
    next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
  } while (next != this && (next->window() != window() || !CanTakeFocus(next)));
  next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool TButton::PressAccelerator(const QString& typed) {
  if (typed.size() != 1 || !typed[0].isLetterOrNumber()) return false;
  const QString letter = typed.toLower();
  for (QAbstractButton* button : window()->findChildren<QAbstractButton*>()) {
    if (button->isEnabled() && button->isVisibleTo(window()) &&
        AcceleratorOf(button->text()) == letter) {
      button->click();
      return true;
    }
  }
  return false;
}

}  // namespace quorvix::ui
