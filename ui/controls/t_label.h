// A caption that sizes itself to its text, like the form library's TLabel.
#pragma once

#include <QString>
#include <QWidget>

namespace quorvix::ui {

// Opaque in the form's colour; whenever its text changes it takes the width
// and height of that text in its own font, keeping its left edge and top, so
// a display grows to the right. While its form is still loading its design
// it waits: Loaded() measures it once, in its final font.
//
// Not a QLabel: QLabel::setText is not virtual, so a QLabel* (or its "text"
// property) would change the caption without the sizing. Here every way to
// the text, the property included, goes through setText.
class TLabel : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString text READ text WRITE setText)

 public:
  explicit TLabel(QWidget* parent = nullptr);

  QString text() const { return text_; }
  void setText(const QString& text);

  // The design is in place: size to the caption from now on.
  void Loaded();

  // Sizes the label to its current text.
  void AutoSize();

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  bool loaded_ = false;
};

}  // namespace quorvix::ui
