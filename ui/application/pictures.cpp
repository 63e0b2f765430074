#include "ui/application/pictures.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <cmath>

namespace quorvix::ui {
namespace {

// The classic 16-colour palette, the few colours used here.
const QColor kBlack(0x00, 0x00, 0x00);
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kOlive(0x80, 0x80, 0x00);
const QColor kGrey(0x80, 0x80, 0x80);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kLime(0x00, 0xFF, 0x00);
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kRed(0xFF, 0x00, 0x00);

QImage ClearImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

QImage Greyed(const QImage& image) {
  QImage grey = image;
  for (int y = 0; y < grey.height(); ++y) {
    for (int x = 0; x < grey.width(); ++x) {
      const QColor colour = grey.pixelColor(x, y);
      if (colour.alpha() == 0) continue;
      grey.setPixelColor(x, y, qGray(colour.rgb()) < 0x80 ? kGrey : kSilver);
    }
  }
  return grey;
}

}  // namespace

QIcon CloseGlyph() {
  QImage image = ClearImage(kCloseGlyphSize);
  QPainter painter(&image);
  // The door frame and the door swung open towards the viewer.
  painter.fillRect(2, 1, 9, 16, kBlack);
  painter.fillRect(3, 2, 7, 14, kSilver);
  const QPoint door[] = {{3, 2}, {8, 4}, {8, 17}, {3, 15}};
  painter.setPen(kBlack);
  painter.setBrush(kOlive);
  painter.drawPolygon(door, 4);
  painter.fillRect(6, 10, 1, 2, kYellow);  // knob
  // The arrow out of the door.
  painter.setPen(Qt::NoPen);
  painter.setBrush(kGreen);
  painter.drawRect(10, 8, 4, 3);
  const QPoint head[] = {{13, 5}, {17, 9}, {13, 13}};
  painter.drawPolygon(head, 3);
  painter.end();

  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal);
  icon.addPixmap(QPixmap::fromImage(Greyed(image)), QIcon::Disabled);
  return icon;
}

QImage ApplicationIconImage() {
  constexpr int kSize = kApplicationIconSize;
  QImage image = ClearImage(kSize);
  QPainter painter(&image);
  painter.fillRect(0, 0, kSize, kSize, kNavy);
  painter.setPen(kWhite);
  painter.drawRect(0, 0, kSize - 1, kSize - 1);
  // A slow tone below, a fast one above: the reference and its multiple.
  for (int x = 2; x < kSize - 2; ++x) {
    const double slow = std::sin((x - 2) * 3.14159265358979 / 14.0);
    const double fast = std::sin((x - 2) * 3.14159265358979 / 3.5);
    image.setPixelColor(x, 23 - static_cast<int>(slow * 4.0 + 0.5), kLime);
    image.setPixelColor(x, 9 - static_cast<int>(fast * 4.0 + 0.5), kYellow);
  }
  painter.setPen(kRed);
  painter.drawLine(15, 14, 17, 16);  // the multiplier's "x"
  painter.drawLine(17, 14, 15, 16);
  painter.end();
  return image;
}

QIcon ApplicationIcon() { return QIcon(QPixmap::fromImage(ApplicationIconImage())); }

}  // namespace quorvix::ui
