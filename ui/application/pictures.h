// The pictures the tool draws for itself.
#pragma once

#include <QIcon>
#include <QImage>

namespace quorvix::ui {

inline constexpr int kCloseGlyphSize = 18;

// An open door with an arrow leaving it, 18 x 18 pixels; the disabled state
// is its greyed twin.
QIcon CloseGlyph();

inline constexpr int kApplicationIconSize = 32;

// 32 x 32 pixels in the 16 colours of the classic palette: a reference tone
// multiplied up into a higher one. The image is also the source of the
// installed icon files (application/icon_files.h).
QImage ApplicationIconImage();

// ApplicationIconImage() as the window's icon.
QIcon ApplicationIcon();

}  // namespace quorvix::ui
