// quorvix-planner [PLAN.toml]: the planner window, on the plan file given
// or on the inputs of the last run.
#include <QApplication>
#include <QMessageBox>

#include "planner/planner_window.h"
#include "search/decimal_separator.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setOrganizationName("Quorvix");
  QApplication::setApplicationName("quorvix-planner");
  // Read once: a plan on the worker thread reads numbers with it.
  quorvix::ReadDecimalSeparator();
  quorvix::planner::PlannerWindow window;
  window.RestoreSettings();
  window.show();
  const QStringList arguments = QApplication::arguments();
  QString error;
  if (arguments.size() > 1 && !window.OpenPlan(arguments.at(1), error)) {
    QMessageBox::warning(&window, "Open plan", error);
  }
  return application.exec();
}
