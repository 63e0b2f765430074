#include "planner/planner_application.h"

#include <QApplication>

#include "quorvix/project.h"
#include "search/decimal_separator.h"

namespace quorvix::planner {

void InitializePlannerApplication() {
  ReadDecimalSeparator();
  QApplication::setOrganizationName("Quorvix");
  QApplication::setApplicationName("quorvix-planner");
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kPlannerAppId));
}

}  // namespace quorvix::planner
