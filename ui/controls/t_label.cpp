#include "t_label.h"

#include <QEvent>
#include <QFontMetrics>

namespace quorvix::ui {

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
  setAutoFillBackground(true);
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setContentsMargins(0, 0, 0, 0);
}

void TLabel::setText(const QString& text) {
  QLabel::setText(text);
  if (loaded_) AutoSize();
}

void TLabel::Loaded() {
  loaded_ = true;
  AutoSize();
}

void TLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange && loaded_) AutoSize();
}

void TLabel::AutoSize() {
  const QFontMetrics metrics(font());
  resize(metrics.horizontalAdvance(text()), metrics.height());
}

}  // namespace quorvix::ui
