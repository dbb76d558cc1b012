// Tamsel2: how an observer perceives an ingroup and an outgroup, averaged over 1000 runs.
#include <memory>

#include <QApplication>
#include <QIcon>

#include "desktop/perception/ui/perception_window.h"
#include "perception/ui/perception_layout.h"
#include "perception/ui/tamsel2_run_control.h"

int main(int argc, char* argv[]) {
  using namespace ct::perception;
  QApplication application(argc, argv);
  // The installed menu entry and icon: desktops match the window to them by this name.
  QApplication::setDesktopFileName(QStringLiteral(CT_APP_ID));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(CT_APP_ID)));
  TForm1 Form1(Tamsel2Layout(),
               [](ct::WindowPort& window, ct::Pause& pause, ct::TextRasterizer* text) {
                 return std::make_unique<Tamsel2RunControl>(window, pause, text);
               });
  Form1.show();
  return QApplication::exec();
}
