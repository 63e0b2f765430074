#include "t_bit_btn.h"

#include "application/pictures.h"

namespace quorvix::ui {

TBitBtn::TBitBtn(QWidget* parent) : TButton(parent) {
  setIcon(CloseGlyph());
  setIconSize(QSize(kCloseGlyphSize, kCloseGlyphSize));
  connect(this, &QAbstractButton::clicked, this, [this] { window()->close(); });
}

}  // namespace quorvix::ui
