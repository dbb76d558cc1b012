// The three windows as the package installed them, each started from the installed bin
// folder (CT_INSTALLED_BIN) on a real X server: it opens, draws its empty charts and
// closes with End, exit status 0. Run by installed_programs_test.sh after installing.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPoint>

#include <gtest/gtest.h>

#include "tests/e2e/x_session.h"

namespace {

using namespace std::chrono_literals;
using ct::testing::XSession;

constexpr QRgb kBlue = 0xff0000ffu;
constexpr QRgb kGreen = 0xff008000u;

struct InstalledWindow {
  const char* program;  // file name in the installed bin folder
  const char* title;
  QRgb chartColour;  // shows once the window has drawn its empty charts
  QPoint end;        // the End button, in the window's client area
};

bool shows(const QImage& shot, QRgb colour) {
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      if (shot.pixel(x, y) == colour) return true;
    }
  }
  return false;
}

class InstalledWindowOnX : public testing::TestWithParam<InstalledWindow> {
 protected:
  XSession session;
};

TEST_P(InstalledWindowOnX, OpensDrawsItsChartsAndClosesWithEnd) {
  ASSERT_TRUE(session.ok()) << session.error().toStdString();
  const InstalledWindow window = GetParam();
  const QString bin = qEnvironmentVariable("CT_INSTALLED_BIN");
  ASSERT_FALSE(bin.isEmpty()) << "CT_INSTALLED_BIN names no installed bin folder";
  const QString path = QDir(bin).filePath(QString::fromUtf8(window.program));
  ASSERT_TRUE(QFileInfo(path).isExecutable()) << path.toStdString() << " is not installed";

  auto process = session.launch(path);
  ASSERT_TRUE(process->waitForStarted(10000)) << path.toStdString();
  const XWindow shown = session.waitForWindow(QString::fromUtf8(window.title), 20s);
  ASSERT_NE(shown, 0u) << "no window titled " << window.title;
  ASSERT_FALSE(session
                   .waitForScreen(
                       shown, [&](const QImage& s) { return shows(s, window.chartColour); }, 20s)
                   .isNull())
      << "the window drew no charts";

  session.click(shown, window.end.x(), window.end.y());
  ASSERT_TRUE(process->waitForFinished(30000)) << "End did not close the window";
  EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process->exitCode(), 0);
}

// Clarvel's male-female chart starts blue; the perception windows' population chart
// starts with green bell bars. The End buttons stand where the window layouts put them.
INSTANTIATE_TEST_SUITE_P(
    Installed, InstalledWindowOnX,
    testing::Values(InstalledWindow{"clarvel", "Clarvel", kBlue, {200 + 37, 448 + 11}},
                    InstalledWindow{"tamsel2", "Ingroups/Outgroups", kGreen, {528 + 37, 560 + 12}},
                    InstalledWindow{"tamsel1", "Ingroups/Outgroups", kGreen, {528 + 37, 560 + 12}}),
    [](const testing::TestParamInfo<InstalledWindow>& info) {
      return std::string(info.param.program);
    });

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
