// Tamsel1: one run of the ingroup and outgroup perception model, period by period.
#include <QApplication>

#include "perception/single/single_run_driver.h"
#include "perception/ui/perception_window.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  ct::perception::SingleRunDriver job;
  ct::perception::TForm1 Form1(ct::perception::WindowVariant::Tamsel1, job);
  Form1.show();
  return QApplication::exec();
}
