#include "ui/application/fonts.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

namespace quorvix::ui {
namespace {

struct FontSubstitute {
  const char16_t* designed_family;
  const char* family;
  int pixel_size;
  int stretch;  // percent of the normal width
};

// Qt rounds font sizes to whole pixels: IPAPGothic 11 px sets the Latin
// captions 2-5% wider than designed ("Local Output(MHz)" 98 px for 95, so it
// ran into its box), 12 px far wider. A 97% width brings each caption within
// 1 px of its design and never past it by more.
const FontSubstitute kSubstitutes[] = {
    {u"ＭＳ Ｐゴシック", "IPAPGothic", 11, 97},
    {u"@FixedSys", "IPAGothic", 16, QFont::Unstretched},
};

void Substitute(QWidget* widget) {
  // Only fonts set on the widget itself: the others follow their parent.
  if (!widget->testAttribute(Qt::WA_SetFont)) return;
  QFont font = widget->font();
  for (const FontSubstitute& substitute : kSubstitutes) {
    if (font.family() == QString::fromUtf16(substitute.designed_family)) {
      font.setFamily(QString::fromLatin1(substitute.family));
      font.setPixelSize(substitute.pixel_size);
      font.setStretch(substitute.stretch);
      // Full hinting rounds every advance to a whole pixel and undoes the
      // narrowing; hinting in height only keeps the strokes crisp.
      font.setHintingPreference(QFont::PreferVerticalHinting);
      widget->setFont(font);
      return;
    }
  }
}

}  // namespace

void ApplyFontSubstitutes(QWidget* root) {
  Substitute(root);
  for (QWidget* child : root->findChildren<QWidget*>()) Substitute(child);
}

void InstallApplicationFont() {
  // Anything that still names a designed font gets its stand-in's family:
  // looking for a family the machine lacks costs a search through every
  // installed font.
  for (const FontSubstitute& substitute : kSubstitutes) {
    QFont::insertSubstitution(QString::fromUtf16(substitute.designed_family),
                              QString::fromLatin1(substitute.family));
  }
  QFont font(QString::fromLatin1(kSubstitutes[0].family));
  font.setPixelSize(12);
  QApplication::setFont(font);
}

}  // namespace quorvix::ui
