// quorvix-planner [PLAN.toml]: the planner window, on the plan file given
// or on the inputs of the last run.
#include <QApplication>
#include <QMessageBox>

#include "planner/planner_application.h"
#include "planner/planner_window.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  quorvix::planner::InitializePlannerApplication();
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
