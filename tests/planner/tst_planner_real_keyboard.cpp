// The planner window on a real X server (Xvfb): it maps, and keystrokes
// from the XTest extension produce the table.
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "planner/planner_window.h"
#include "planner/rows_model.h"
#include "tests/ui/x11_keyboard.h"

using namespace quorvix::planner;
using quorvix::ui::testing::X11Keyboard;

class PlannerRealKeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  void keystrokesProduceTheTable() {
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    X11Keyboard keyboard;
    QVERIFY(keyboard.Usable());
    PlannerWindow window;
    PlannerInputs inputs;
    inputs.local = std::string("1");  // GCC 12 warns falsely (-Wrestrict) on assigning a literal
    window.SetInputs(inputs);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    keyboard.FocusWindow(window.winId());
    QTRY_VERIFY(window.isActiveWindow());
    auto* local = window.findChild<QLineEdit*>("local");
    local->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), local);

    QSignalSpy shown(&window, &PlannerWindow::AnswerShown);
    keyboard.PressChord({"Control_L", "a"});
    for (const char* key : {"1", "1", "7", "9", "4"}) keyboard.PressChord({key});
    QTRY_COMPARE(local->text(), QString("11794"));
    QTRY_VERIFY_WITH_TIMEOUT(window.Model(Tab::Exact)->rowCount() == 34, 20000);
    QCOMPARE(window.Model(Tab::Exact)->Text(0, 3), QString("480"));
    // Debounced: the keystrokes, typed quickly, bring few answers, not one each.
    QVERIFY(shown.size() <= 3);
  }
};

QTEST_MAIN(PlannerRealKeyboardTest)
#include "tst_planner_real_keyboard.moc"
