// The summary above a results table: a few lines high whatever the plan,
// scrolling beyond them, so a channel list of any length leaves the table
// and the plot on the screen. A list shows one line a plan until "Details"
// asks for every line. Screen readers read the text itself.
#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

class QPlainTextEdit;
class QToolButton;

namespace quorvix::planner {

class SummaryView : public QWidget {
  Q_OBJECT

 public:
  // Lines shown before the rest scrolls, folded and in detail.
  static constexpr int kBriefLinesHigh = 4;
  static constexpr int kDetailLinesHigh = 10;

  // `name` names it for assistive tools: "Exact ratios summary".
  explicit SummaryView(const QString& name, QWidget* parent = nullptr);

  // `details` are every line; `brief` one line a plan (the same lines when
  // there is nothing to fold).
  void SetLines(const QStringList& brief, const QStringList& details);

  // The lines as shown now, one a line.
  QString Text() const;
  QString DetailsText() const { return details_.join('\n'); }
  bool ShowsDetails() const;
  // Still laying out the lines of a long list, a part a turn.
  bool Filling() const;
  QToolButton* DetailsButton() const { return details_button_; }
  QPlainTextEdit* TextView() const { return text_; }

 private:
  void ShowLines();
  void AppendMore();

  QPlainTextEdit* text_;
  QToolButton* details_button_;
  QStringList brief_;
  QStringList details_;
  QTimer more_;
  int appended_ = 0;  // lines of the shown list in the text so far
};

}  // namespace quorvix::planner
