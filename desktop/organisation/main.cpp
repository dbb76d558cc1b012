// Clarvel: the organisation promotion simulation, one window.
#include <QApplication>
#include <QIcon>

#include "desktop/organisation/clarvel_window.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // The installed menu entry and icon: desktops match the window to them by this name.
  QApplication::setDesktopFileName(QStringLiteral(CT_APP_ID));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(CT_APP_ID)));
  ct::organisation::TForm1 Form1;
  Form1.show();
  return QApplication::exec();
}
