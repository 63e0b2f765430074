// The channel list's field. A long list, set from a plan file or pasted,
// goes into the text a part a turn of the event loop: laying out 10^5 lines
// at once held the window for a third of a second. While a list goes in,
// the field is read-only, and Text() is already the whole list.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QTimer>

namespace quorvix::planner {

class ChannelListEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  // Lines put in at once; more go in over turns.
  static constexpr int kLinesATurn = 1000;

  explicit ChannelListEdit(QWidget* parent = nullptr);

  // Replaces the text; there is nothing to undo afterwards.
  void SetText(const QString& text);
  // The whole text, the part still to go in included.
  QString Text() const;
  // Still putting a long list in.
  bool Filling() const { return more_.isActive(); }

 signals:
  // The text changed, and a long list is wholly in: once a set or a paste.
  void ListChanged();

 protected:
  // A long paste is one step to undo, however many turns it takes.
  void insertFromMimeData(const QMimeData* source) override;

 private:
  // Puts `rest` in over turns at document position `at`. A paste's parts
  // join its first part's undo step and end with ListChanged.
  void PutLater(const QString& rest, int at, bool pasted);
  void PutMore();
  void Stop();

  QTimer more_;
  QString pending_;  // still to go in, at document position at_
  int at_ = 0;
  bool pasted_ = false;
  bool was_read_only_ = false;
};

}  // namespace quorvix::planner
