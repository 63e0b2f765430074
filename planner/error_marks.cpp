#include "planner/error_marks.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace quorvix::planner {
namespace {

const QColor kErrorText(0xb0, 0x3a, 0x2e);
const QColor kInvalidBase(0xfd, 0xec, 0xea);

}  // namespace

void ShowAsError(QLabel* label) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, kErrorText);
  label->setPalette(palette);
}

// A palette rather than a style sheet: a sheet on the window slows its start-up.
void MarkInvalid(QWidget* field, bool invalid) {
  if (field->property("invalid").toBool() == invalid) return;
  field->setProperty("invalid", invalid);
  QPalette palette = field->parentWidget()->palette();
  if (invalid) palette.setColor(QPalette::Base, kInvalidBase);
  field->setPalette(palette);
}

}  // namespace quorvix::planner
