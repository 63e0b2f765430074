#include "ui/application/icon_files.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace quorvix::ui {
namespace {

QString RectElement(int x, int y, int width, const QColor& colour) {
  QString rect = QStringLiteral(R"(<rect x="%1" y="%2" width="%3" height="1" fill="%4")")
                     .arg(x)
                     .arg(y)
                     .arg(width)
                     .arg(colour.name(QColor::HexRgb));
  if (colour.alpha() != 255) {
    rect += QStringLiteral(R"( fill-opacity="%1")").arg(colour.alphaF(), 0, 'g', 3);
  }
  return rect + QStringLiteral("/>\n");
}

}  // namespace

QString IconSvg(const QImage& image) {
  QString svg;
  QTextStream out(&svg);
  out << QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" version="1.1" )")
      << QStringLiteral(R"(width="%1" height="%2" viewBox="0 0 %1 %2" )")
             .arg(image.width())
             .arg(image.height())
      << QStringLiteral(R"(shape-rendering="crispEdges">)") << '\n';
  for (int y = 0; y < image.height(); ++y) {
    int x = 0;
    while (x < image.width()) {
      const QRgb pixel = image.pixel(x, y);
      int end = x + 1;
      while (end < image.width() && image.pixel(end, y) == pixel) ++end;
      if (qAlpha(pixel) != 0) out << RectElement(x, y, end - x, QColor::fromRgba(pixel));
      x = end;
    }
  }
  out << QStringLiteral("</svg>\n");
  return svg;
}

QImage IconPng(const QImage& image, int size) {
  const bool whole_multiple = size % image.width() == 0 && size % image.height() == 0;
  return image.scaled(size, size, Qt::IgnoreAspectRatio,
                      whole_multiple ? Qt::FastTransformation : Qt::SmoothTransformation);
}

bool WriteIconTheme(const QImage& image, const QString& theme_dir, const QString& name) {
  const QDir theme(theme_dir);
  if (!theme.mkpath(QStringLiteral("scalable/apps"))) return false;
  QFile svg(theme.filePath(QStringLiteral("scalable/apps/%1.svg").arg(name)));
  if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  if (svg.write(IconSvg(image).toUtf8()) < 0 || !svg.flush()) return false;
  for (const int size : kIconPngSizes) {
    const QString folder = QStringLiteral("%1x%1/apps").arg(size);
    if (!theme.mkpath(folder)) return false;
    const QString file = theme.filePath(QStringLiteral("%1/%2.png").arg(folder, name));
    if (!IconPng(image, size).save(file, "PNG")) return false;
  }
  return true;
}

}  // namespace quorvix::ui
