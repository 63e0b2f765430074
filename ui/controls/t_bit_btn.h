// A button with a picture left of its caption; the close kind only.
#pragma once

#include "ui/controls/t_button.h"

namespace quorvix::ui {

// The close kind: an 18-pixel close glyph (greyed when disabled) left of the
// caption, 4 pixels between them, the pair centred on the button. Pressing it
// closes its window and runs no handler of the form.
class TBitBtn : public TButton {
  Q_OBJECT

 public:
  explicit TBitBtn(QWidget* parent = nullptr);

 protected:
  // Qt's own label puts the caption 2 px after the glyph while centring the
  // pair as if 4 were there; this draws the pair as designed.
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace quorvix::ui
