// Tamsel2: how an observer perceives an ingroup and an outgroup, averaged over 1000 runs.
#include <QApplication>

#include "perception/batch/batch_driver.h"
#include "perception/ui/perception_window.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  ct::perception::BatchDriver job;
  ct::perception::TForm1 Form1(ct::perception::WindowVariant::Tamsel2, job);
  Form1.show();
  return QApplication::exec();
}
