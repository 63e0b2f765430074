// The icon files a desktop installs, written from the window's own icon
// image so that the menu and the task bar show the same picture.
#pragma once

#include <QImage>
#include <QString>

namespace quorvix::ui {

// The PNG sizes of the hicolor icon theme that desktops look for first.
inline constexpr int kIconPngSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// `image` as an SVG document of the same pixel size: each run of equal
// pixels on a row becomes one rectangle, fully transparent pixels none,
// drawn with crisp edges so any scale keeps the pixel art sharp.
// Example: a 3 x 1 image red, red, transparent gives one
// <rect x="0" y="0" width="2" height="1" fill="#ff0000"/>.
QString IconSvg(const QImage& image);

// `image` scaled to `size` x `size`: pixel by pixel at whole multiples of
// its size, so the pixel art stays sharp, smoothly at other sizes.
QImage IconPng(const QImage& image, int size);

// Writes <theme_dir>/scalable/apps/<name>.svg and
// <theme_dir>/<n>x<n>/apps/<name>.png for every size of kIconPngSizes,
// making the folders. Returns false when a file cannot be written.
bool WriteIconTheme(const QImage& image, const QString& theme_dir, const QString& name);

}  // namespace quorvix::ui
