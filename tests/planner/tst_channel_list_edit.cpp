// The channel list's field with a long list: set from a plan or pasted, the
// text goes in over turns, yet it reads whole at once, nothing is lost, a
// paste is one undo and the window hears of the change once.
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTextCursor>
#include <QtTest>

#include "planner/channel_list_edit.h"

using quorvix::planner::ChannelListEdit;

namespace {

QString Lines(int count, const QString& tail = {}) {
  QString text;
  for (int line = 0; line < count; ++line) text += QString::number(10000 + line) + ".5\n";
  return text + tail;
}

}  // namespace

class ChannelListEditTest : public QObject {
  Q_OBJECT

 private slots:
  void aSetTextReadsWholeAtOnce_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("in_turns");
    // clang-format off
    QTest::newRow("a few lines")           << Lines(3) << false;
    QTest::newRow("one part exactly")      << Lines(ChannelListEdit::kLinesATurn) << false;
    QTest::newRow("one line over a part")  << Lines(ChannelListEdit::kLinesATurn, "1.5") << true;
    QTest::newRow("several parts")         << Lines(3500, "last") << true;
    QTest::newRow("a blank first line")    << "\n" + Lines(3500) << true;
    QTest::newRow("one huge line")         << QString(200 * 1024, '7') << true;
    // clang-format on
  }

  void aSetTextReadsWholeAtOnce() {
    QFETCH(QString, text);
    QFETCH(bool, in_turns);
    ChannelListEdit edit;
    QSignalSpy changed(&edit, &ChannelListEdit::ListChanged);
    edit.SetText(text);
    QCOMPARE(edit.Filling(), in_turns);
    QCOMPARE(edit.isReadOnly(), in_turns);  // nothing typed between the parts
    QCOMPARE(edit.Text(), text);
    QCOMPARE(changed.count(), 1);
    QTRY_VERIFY(!edit.Filling());
    QCOMPARE(edit.toPlainText(), text);
    QVERIFY(!edit.isReadOnly());
    QVERIFY(!edit.document()->isUndoAvailable());  // as setPlainText leaves it
    QCOMPARE(changed.count(), 1);
  }

  // A new text while a long one still goes in replaces it; nothing of the old one is left.
  void aNewTextReplacesOneStillGoingIn() {
    ChannelListEdit edit;
    edit.SetText(Lines(5000));
    QVERIFY(edit.Filling());
    edit.SetText("1\n2");
    QVERIFY(!edit.Filling());
    QCOMPARE(edit.Text(), QString("1\n2"));
    QTest::qWait(20);
    QCOMPARE(edit.toPlainText(), QString("1\n2"));
    QVERIFY(!edit.isReadOnly());
  }

  void aPasteReplacesTheSelectionAndUndoesAtOnce_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("in_turns");
    QTest::newRow("a few lines") << Lines(3) << false;
    QTest::newRow("several parts") << Lines(3500, "last") << true;
  }

  void aPasteReplacesTheSelectionAndUndoesAtOnce() {
    QFETCH(QString, pasted);
    QFETCH(bool, in_turns);
    ChannelListEdit edit;
    edit.SetText("first\nSELECTED\nlast");
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(6);
    cursor.setPosition(14, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    QSignalSpy changed(&edit, &ChannelListEdit::ListChanged);
    QGuiApplication::clipboard()->setText(pasted);
    edit.paste();
    const QString whole = "first\n" + pasted + "\nlast";
    QCOMPARE(edit.Filling(), in_turns);
    QCOMPARE(edit.Text(), whole);
    QCOMPARE(changed.count(), in_turns ? 0 : 1);  // heard of when it is whole
    QTRY_VERIFY(!edit.Filling());
    QCOMPARE(edit.toPlainText(), whole);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!edit.isReadOnly());
    QCOMPARE(edit.textCursor().position(), 6 + pasted.size());  // after the paste, as a short one leaves it
    edit.undo();
    QCOMPARE(edit.toPlainText(), QString("first\nSELECTED\nlast"));
  }

  // A field made read-only by its owner stays so after a long list goes
  // in, and a long paste changes nothing in it.
  void aReadOnlyFieldStaysReadOnly() {
    ChannelListEdit edit;
    edit.setReadOnly(true);
    edit.SetText(Lines(2500));
    QTRY_VERIFY(!edit.Filling());
    QVERIFY(edit.isReadOnly());
    QGuiApplication::clipboard()->setText(Lines(3500));
    edit.paste();
    QVERIFY(!edit.Filling());
    QCOMPARE(edit.Text(), Lines(2500));
  }
};

QTEST_MAIN(ChannelListEditTest)
#include "tst_channel_list_edit.moc"
