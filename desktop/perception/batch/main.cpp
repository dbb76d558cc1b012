// Tamsel2: how an observer perceives an ingroup and an outgroup, averaged over 1000 runs.
#include <memory>

#include <QApplication>

#include "desktop/perception/ui/perception_window.h"
#include "perception/batch/tamsel2_run_control.h"
#include "perception/ui/perception_layout.h"

int main(int argc, char* argv[]) {
  using namespace ct::perception;
  QApplication application(argc, argv);
  TForm1 Form1(Tamsel2Layout(),
               [](ct::WindowPort& window, ct::Pause& pause, ct::TextRasterizer* text) {
                 return std::make_unique<Tamsel2RunControl>(window, pause, text);
               });
  Form1.show();
  return QApplication::exec();
}
