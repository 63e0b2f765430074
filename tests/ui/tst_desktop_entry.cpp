// The installed desktop entry belongs to the window: on X11 a desktop pairs
// them through the window's class (StartupWMClass), on Wayland through the
// app id (the desktop file's name), and the menu shows the entry's Icon.
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include "ui/Unit1.h"
#include "ui/application/application.h"
#include "quorvix/project.h"

// Last: Xlib's macros (None, Bool, Status) would break Qt's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace quorvix::ui;

namespace {

// The WM_CLASS class of an X11 window, the part StartupWMClass names.
QString WindowClass(WId window) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return {};
  XClassHint hint{};
  QString window_class;
  if (XGetClassHint(display, static_cast<Window>(window), &hint) != 0) {
    window_class = QString::fromLocal8Bit(hint.res_class);
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  XCloseDisplay(display);
  return window_class;
}

QString EntryValue(const QString& key) {
  QFile entry(QStringLiteral(QUORVIX_DESKTOP_ENTRY));
  if (!entry.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  while (!entry.atEnd()) {
    const QString line = QString::fromUtf8(entry.readLine()).trimmed();
    if (line.startsWith(key + '=')) return line.mid(key.size() + 1);
  }
  return {};
}

}  // namespace

class DesktopEntryTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    InitializeApplication(*qApp);
  }

  void theWindowsClassIsStartupWMClass() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString startup_class = EntryValue(QStringLiteral("StartupWMClass"));
    QVERIFY(!startup_class.isEmpty());
    QCOMPARE(WindowClass(form.winId()), startup_class);
  }

  void theAppIdNamesTheEntryAndItsIcon() {
    QCOMPARE(QGuiApplication::desktopFileName() + ".desktop",
             QFileInfo(QStringLiteral(QUORVIX_DESKTOP_ENTRY)).fileName());
    QCOMPARE(EntryValue(QStringLiteral("Icon")), QString(quorvix::kAppId));
  }
};

QTEST_MAIN(DesktopEntryTest)
#include "tst_desktop_entry.moc"
