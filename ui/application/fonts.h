// Stand-ins for the designed fonts, from Debian's font packages.
#pragma once

class QWidget;

namespace quorvix::ui {

// Rewrites every font in `root` and its children that names a designed
// family into its stand-in, sized so the text measures as designed:
// "ＭＳ Ｐゴシック" (12 px) becomes IPAPGothic 11 px at 97% width, the
// proportional Gothic whose Latin then runs as wide; "@FixedSys" (19 px)
// becomes the fixed-pitch IPAGothic 16 px, 8 px a character. Both carry
// Japanese.
void ApplyFontSubstitutes(QWidget* root);

// The application font, used by the error box: the form's stand-in.
void InstallApplicationFont();

}  // namespace quorvix::ui
