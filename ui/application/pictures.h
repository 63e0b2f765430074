// The pictures the tool draws for itself.
#pragma once

#include <QIcon>

namespace quorvix::ui {

inline constexpr int kCloseGlyphSize = 18;

// An open door with an arrow leaving it, 18 x 18 pixels; the disabled state
// is its greyed twin.
QIcon CloseGlyph();

// 32 x 32 pixels in the 16 colours of the classic palette: a reference tone
// multiplied up into a higher one.
QIcon ApplicationIcon();

}  // namespace quorvix::ui
