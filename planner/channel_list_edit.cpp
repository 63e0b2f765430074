#include "planner/channel_list_edit.h"

#include <QMimeData>
#include <QSignalBlocker>
#include <QTextCursor>
#include <algorithm>

namespace quorvix::planner {
namespace {

// A part's most characters, so that one huge line goes in by parts as well.
constexpr qsizetype kCharactersATurn = 64 * 1024;

// Where the first part of `text` ends: after its first `lines` lines.
qsizetype PartEnd(const QString& text) {
  qsizetype end = 0;
  for (int line = 0; line < ChannelListEdit::kLinesATurn && end < text.size(); ++line) {
    const qsizetype newline = text.indexOf('\n', end);
    end = newline < 0 ? text.size() : newline + 1;
  }
  return std::min(end, kCharactersATurn);
}

}  // namespace

ChannelListEdit::ChannelListEdit(QWidget* parent) : QPlainTextEdit(parent) {
  more_.setInterval(0);
  connect(&more_, &QTimer::timeout, this, &ChannelListEdit::PutMore);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (!Filling()) emit ListChanged();
  });
}

void ChannelListEdit::SetText(const QString& text) {
  Stop();
  const qsizetype first = PartEnd(text);
  if (first >= text.size()) {
    setPlainText(text);
    return;
  }
  {
    const QSignalBlocker quiet(this);
    // The parts leave no undo history, as setPlainText leaves none.
    document()->setUndoRedoEnabled(false);
    setPlainText(text.left(first));
  }
  PutLater(text.mid(first), static_cast<int>(first), false);
  emit ListChanged();
}

QString ChannelListEdit::Text() const {
  QString text = toPlainText();
  if (Filling()) text.insert(std::min<qsizetype>(at_, text.size()), pending_);
  return text;
}

void ChannelListEdit::insertFromMimeData(const QMimeData* source) {
  const QString text = source->hasText() ? source->text() : QString();
  const qsizetype first = PartEnd(text);
  if (isReadOnly() || first >= text.size()) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  QTextCursor cursor = textCursor();
  {
    const QSignalBlocker quiet(this);
    cursor.beginEditBlock();
    cursor.insertText(text.left(first));  // in place of the selection
    cursor.endEditBlock();
  }
  PutLater(text.mid(first), cursor.position(), true);
}

void ChannelListEdit::PutLater(const QString& rest, int at, bool pasted) {
  pending_ = rest;
  at_ = at;
  pasted_ = pasted;
  was_read_only_ = isReadOnly();
  setReadOnly(true);
  more_.start();
}

void ChannelListEdit::PutMore() {
  const qsizetype end = PartEnd(pending_);
  QTextCursor cursor(document());
  cursor.setPosition(std::min(at_, document()->characterCount() - 1));
  {
    const QSignalBlocker quiet(this);
    if (pasted_) cursor.joinPreviousEditBlock();
    cursor.insertText(pending_.left(end));
    if (pasted_) cursor.endEditBlock();
  }
  at_ = cursor.position();
  pending_.remove(0, end);
  if (!pending_.isEmpty()) return;
  Stop();
  if (pasted_) {
    setTextCursor(cursor);
    emit ListChanged();
  }
}

void ChannelListEdit::Stop() {
  if (!Filling()) return;
  more_.stop();
  pending_.clear();
  setReadOnly(was_read_only_);
  if (!pasted_) document()->setUndoRedoEnabled(true);
}

}  // namespace quorvix::planner
