// Clarvel: the organisation promotion simulation, one window.
#include <QApplication>

#include "desktop/organisation/clarvel_window.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  ct::organisation::TForm1 Form1;
  Form1.show();
  return QApplication::exec();
}
