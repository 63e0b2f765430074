// A caption that sizes itself to its text, like the form library's TLabel.
#pragma once

#include <QLabel>

namespace quorvix::ui {

// Opaque in the form's colour; whenever its text changes it takes the width
// and height of that text in its own font, keeping its left edge and top, so
// a display grows to the right. While its form is still loading its design
// it waits: Loaded() measures it once, in its final font.
class TLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TLabel(QWidget* parent = nullptr);

  // Hides QLabel::setText so that every caption change resizes the label.
  void setText(const QString& text);

  // The design is in place: size to the caption from now on.
  void Loaded();

  // Sizes the label to its current text.
  void AutoSize();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  bool loaded_ = false;
};

}  // namespace quorvix::ui
