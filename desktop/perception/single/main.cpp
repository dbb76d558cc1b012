// Tamsel1: one run of the ingroup and outgroup perception model, period by period.
#include <memory>

#include <QApplication>

#include "desktop/perception/ui/perception_window.h"
#include "perception/single/tamsel1_run_control.h"
#include "perception/ui/perception_layout.h"

int main(int argc, char* argv[]) {
  using namespace ct::perception;
  QApplication application(argc, argv);
  TForm1 Form1(Tamsel1Layout(),
               [](ct::WindowPort& window, ct::Pause& pause, ct::TextRasterizer* text) {
                 return std::make_unique<Tamsel1RunControl>(window, pause, text);
               });
  Form1.show();
  return QApplication::exec();
}
