// The program: the application object, the main form, the message loop.
#include <QApplication>

#include "Unit1.h"
#include "application/application.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  quorvix::ui::InitializeApplication(application);
  quorvix::ui::TForm1 form;
  quorvix::ui::Form1 = &form;
  form.show();
  return application.exec();
}
