// The program: the application object, the main form, the message loop.
#include <QApplication>

#include "ui/Unit1.h"
#include "ui/application/application.h"
#include "ui/application/process_start.h"

int main(int argc, char* argv[]) {
  quorvix::ui::ProcessStart start(argc, argv);
  QApplication application(start.argc(), start.argv());
  quorvix::ui::InitializeApplication(application);
  quorvix::ui::TForm1 form;
  quorvix::ui::Form1 = &form;
  quorvix::ui::ShowMainForm(form);
  return application.exec();
}
