// A button with a picture left of its caption; the close kind only.
#pragma once

#include "t_button.h"

namespace quorvix::ui {

// The close kind: an 18-pixel close glyph (greyed when disabled) left of the
// caption, 4 pixels between them. Pressing it closes its window and runs no
// handler of the form.
class TBitBtn : public TButton {
  Q_OBJECT

 public:
  explicit TBitBtn(QWidget* parent = nullptr);
};

}  // namespace quorvix::ui
