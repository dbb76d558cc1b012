// End-to-end: each program as its own process on a real X server, driven by real pointer
// events and checked on what the X server shows.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "tests/e2e/x_session.h"

namespace {

using namespace std::chrono_literals;
using ct::testing::XSession;

constexpr QRgb kWindowColour = 0xffffffffu;
constexpr QRgb kTeal = 0xff008080u;
constexpr QRgb kRed = 0xffff0000u;
constexpr QRgb kBlue = 0xff0000ffu;
constexpr QRgb kFuchsia = 0xffff00ffu;
constexpr QRgb kGreen = 0xff008000u;

int countColour(const QImage& shot, const QRect& area, QRgb colour) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x)
      count += shot.pixel(x, y) == colour;
  }
  return count;
}

// Dark pixels (text) in a band of the window.
bool hasText(const QImage& shot, const QRect& area) {
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (qGray(shot.pixel(x, y)) < 100) return true;
    }
  }
  return false;
}

// Height of the population bar of category n in the chart whose box starts at (left, top):
// the pixels that are not window colour in a column inside the bar, up from the baseline.
int populationBarHeight(const QImage& shot, int left, int top, int n) {
  const int x = left + 20 * n + 15;
  int height = 0;
  for (int y = top + 179; y >= top && shot.pixel(x, y) != kWindowColour; --y)
    ++height;
  return height;
}

void saveShot(const QImage& shot, const QString& name) {
  const QString folder = qEnvironmentVariable("CT_SCREENSHOT_DIR");
  if (!folder.isEmpty()) shot.save(QDir(folder).filePath(name));
}

class ProgramsOnX : public testing::Test {
 protected:
  void SetUp() override {
    if (!session.ok()) GTEST_FAIL() << session.error().toStdString();
  }
  XSession session;
};

// Tamsel2 and Tamsel1 share the window layout; they differ in where the job's counters
// stand and in the title.
struct PerceptionProgram {
  const char* path;
  const char* title;
  const char* screenshot;
};

class PerceptionOnX : public ProgramsOnX, public testing::WithParamInterface<PerceptionProgram> {};

TEST_P(PerceptionOnX, SkewAndFortyPercentJobShowsSkewBarsAndBothGroupsDots) {
  const PerceptionProgram program = GetParam();
  auto process = session.launch(QString::fromUtf8(program.path));
  ASSERT_TRUE(process->waitForStarted(10000));
  const XWindow window = session.waitForWindow(QString::fromUtf8(program.title), 20s);
  ASSERT_NE(window, 0u) << "no window titled " << program.title;
  const QRect graphPop(35, 82, 200, 200);
  // The window has painted once the bell bars stand in the population chart.
  ASSERT_FALSE(
      session
          .waitForScreen(
              window,
              [&](const QImage& shot) { return populationBarHeight(shot, 35, 82, 4) == 90; }, 20s)
          .isNull());

  // DistPop (panel at 256,520; group at 8,16; one column of three items): "skew".
  session.click(window, 256 + 8 + 14, 520 + 16 + 28);
  // OutRate (group at 136,16; two columns of two items): "40%", second column, second row.
  session.click(window, 256 + 136 + 8 + 56 + 8, 520 + 16 + 38);
  ASSERT_FALSE(
      session
          .waitForScreen(
              window,
              [&](const QImage& shot) { return populationBarHeight(shot, 35, 82, 2) == 105; }, 10s)
          .isNull())
      << "the population chart did not switch to skew";

  session.click(window, 528 + 37, 528 + 12);  // Start
  // The log is empty until the job's end line appears.
  const QRect memoText(39 + 4, 520 + 3, 150, 14);
  const QImage shot = session.waitForScreen(
      window, [&](const QImage& s) { return hasText(s, memoText); }, 600s);
  ASSERT_FALSE(shot.isNull()) << "the job did not end";
  saveShot(shot, QString::fromUtf8(program.screenshot));

  const int skew[] = {75, 105, 60, 30, 15, 9, 6};
  for (int n = 1; n <= 7; ++n) {
    EXPECT_EQ(populationBarHeight(shot, 35, 82, n), skew[n - 1]) << "category " << n;
  }
  const QRect graphProcess(35, 302, 640, 200);
  EXPECT_GT(countColour(shot, graphProcess, kTeal), 0);
  EXPECT_GT(countColour(shot, graphProcess, kRed), 0);
  EXPECT_GT(countColour(shot, graphPop, kGreen), 0);

  session.click(window, 528 + 37, 560 + 12);  // End
  ASSERT_TRUE(process->waitForFinished(30000));
  EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process->exitCode(), 0);
}

#ifdef CT_TAMSEL2_PATH
INSTANTIATE_TEST_SUITE_P(
    Programs, PerceptionOnX,
    testing::Values(PerceptionProgram{CT_TAMSEL2_PATH, "Ingroups/Outgroups", "tamsel2.png"},
                    PerceptionProgram{CT_TAMSEL1_PATH, "Ingroups/Outgroups", "tamsel1.png"}));
#else
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PerceptionOnX);
#endif

TEST_F(ProgramsOnX, ClarvelRunsAJobToCompletionAtFullSpeed) {
  auto process = session.launch(QString::fromUtf8(CT_CLARVEL_PATH));
  ASSERT_TRUE(process->waitForStarted(10000));
  const XWindow window = session.waitForWindow(QStringLiteral("Clarvel"), 20s);
  ASSERT_NE(window, 0u);
  const QRect mfMap(336, 82, 250, 200);
  ASSERT_FALSE(
      session
          .waitForScreen(
              window, [&](const QImage& s) { return countColour(s, mfMap, kBlue) > 0; }, 20s)
          .isNull());
  // Two page steps to the right take the speed bar from 50 to 100: no pause.
  session.click(window, 176 + 121 - 24, 480 + 8);
  session.click(window, 176 + 121 - 24, 480 + 8);
  session.click(window, 200 + 37, 400 + 11);  // Start
  // The log's second line, "Normal End of Job", appears when the job completes.
  const QRect secondLogLine(56 + 4, 288 + 18, 100, 12);
  const QImage shot = session.waitForScreen(
      window, [&](const QImage& s) { return hasText(s, secondLogLine); }, 600s);
  ASSERT_FALSE(shot.isNull()) << "the job did not complete";
  saveShot(shot, QStringLiteral("clarvel.png"));
  EXPECT_GT(countColour(shot, mfMap, kRed), 0);
  EXPECT_GT(countColour(shot, QRect(336, 298, 250, 200), kFuchsia), 0);

  session.click(window, 200 + 37, 448 + 11);  // End
  ASSERT_TRUE(process->waitForFinished(30000));
  EXPECT_EQ(process->exitCode(), 0);
}

// A chart kept from its box's menu: a real right click opens the menu, the keyboard picks
// "Save chart as PNG…", the file dialog takes a path, and the file holds exactly the pixels
// the screen shows of the chart.
TEST_F(ProgramsOnX, ClarvelSavesAChartFromItsMenu) {
  auto process = session.launch(QString::fromUtf8(CT_CLARVEL_PATH));
  ASSERT_TRUE(process->waitForStarted(10000));
  const XWindow window = session.waitForWindow(QStringLiteral("Clarvel"), 20s);
  ASSERT_NE(window, 0u);
  const QRect orgMap(59, 82, 250, 200);
  const QImage before = session.waitForScreen(
      window, [&](const QImage& s) { return countColour(s, orgMap, kTeal) > 0; }, 20s);
  ASSERT_FALSE(before.isNull());

  session.rightClick(window, 59 + 125, 82 + 100);
  const QRect menuArea(59 + 125, 82 + 100, 120, 60);
  const QImage withMenu = session.waitForScreen(
      window, [&](const QImage& s) { return s.copy(menuArea) != before.copy(menuArea); }, 20s);
  ASSERT_FALSE(withMenu.isNull()) << "no menu opened";
  saveShot(withMenu, QStringLiteral("context-menu.png"));

  session.key("Down");
  session.key("Down");
  session.key("Return");
  const XWindow dialog = session.waitForWindow(QStringLiteral("Save chart as PNG"), 20s);
  ASSERT_NE(dialog, 0u) << "no file dialog";
  // The offered name (program, chart and time) stands in the dialog's name field; a click
  // there (near its bottom left), once the dialog has laid itself out, puts the keys in it.
  const QImage offered = session.waitForStill(dialog, 20s);
  ASSERT_FALSE(offered.isNull()) << "the file dialog never stood still";
  session.click(dialog, offered.width() / 3, offered.height() - 54);
  ASSERT_TRUE(session.waitForFocus(dialog, 20s)) << "the file dialog never took the keyboard";
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("shape.png"));
  session.key("a", true);  // the offered name, all of it, replaced by the path
  session.type(path);
  // The name field's completer may take the first Return to close its list; Return again
  // until the dialog has gone.
  QImage saved;
  const auto awaitFile = [&](int polls) {
    for (int poll = 0; poll < polls && saved.isNull(); ++poll) {
      if (QFileInfo::exists(path)) saved.load(path);
      if (saved.isNull()) QThread::msleep(50);
    }
  };
  for (int press = 0; press < 4 && saved.isNull() && session.isViewable(dialog); ++press) {
    session.key("Return");
    awaitFile(100);
  }
  awaitFile(100);
  if (saved.isNull()) saveShot(session.grab(dialog), QStringLiteral("save-dialog.png"));
  ASSERT_FALSE(saved.isNull()) << "no chart saved at " << path.toStdString();
  // The window shows the chart again once the dialog has gone and it has repainted.
  const QImage expected = saved.convertToFormat(QImage::Format_RGB32);
  EXPECT_FALSE(session
                   .waitForScreen(
                       window, [&](const QImage& s) { return s.copy(orgMap) == expected; }, 20s)
                   .isNull())
      << "the saved chart is not what the screen shows";

  session.click(window, 200 + 37, 448 + 11);  // End
  ASSERT_TRUE(process->waitForFinished(30000));
  EXPECT_EQ(process->exitCode(), 0);
}

// On a screen at twice the resolution (a projector at 200 %), a whole job runs and every
// chart shows at the screen's resolution.
TEST_F(ProgramsOnX, ClarvelAtTwiceTheResolutionRunsAJob) {
  auto process =
      session.launch(QString::fromUtf8(CT_CLARVEL_PATH), {QStringLiteral("QT_SCALE_FACTOR=2")});
  ASSERT_TRUE(process->waitForStarted(10000));
  const XWindow window = session.waitForWindow(QStringLiteral("Clarvel"), 20s);
  ASSERT_NE(window, 0u);
  const QRect mfMap(336 * 2, 82 * 2, 250 * 2, 200 * 2);
  ASSERT_FALSE(
      session
          .waitForScreen(
              window, [&](const QImage& s) { return countColour(s, mfMap, kBlue) > 0; }, 20s)
          .isNull());
  session.click(window, (176 + 121 - 24) * 2, (480 + 8) * 2);
  session.click(window, (176 + 121 - 24) * 2, (480 + 8) * 2);
  session.click(window, (200 + 37) * 2, (400 + 11) * 2);  // Start
  const QRect secondLogLine((56 + 4) * 2, (288 + 18) * 2, 200, 24);
  const QImage shot = session.waitForScreen(
      window, [&](const QImage& s) { return hasText(s, secondLogLine); }, 600s);
  ASSERT_FALSE(shot.isNull()) << "the job did not complete";
  saveShot(shot, QStringLiteral("clarvel-scale2.png"));
  EXPECT_EQ(shot.width(), (642 - 8) * 2);
  EXPECT_GT(countColour(shot, mfMap, kRed), 0);
  EXPECT_GT(countColour(shot, QRect(336 * 2, 298 * 2, 500, 400), kFuchsia), 0);

  session.click(window, (200 + 37) * 2, (448 + 11) * 2);  // End
  ASSERT_TRUE(process->waitForFinished(30000));
  EXPECT_EQ(process->exitCode(), 0);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
