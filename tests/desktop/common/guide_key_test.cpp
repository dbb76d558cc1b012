// F1 in each program's window opens its guide in the default browser: Clarvel's own, the
// perception model's for Tamsel2 and Tamsel1, found in the desktop's data folders; where no
// folder holds it, the window says which file it looked for and opens nothing.
#include <memory>
#include <string>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include "desktop/common/guide_location.h"
#include "desktop/organisation/clarvel_window.h"
#include "desktop/perception/ui/perception_window.h"
#include "perception/ui/perception_layout.h"
#include "perception/ui/tamsel1_run_control.h"
#include "perception/ui/tamsel2_run_control.h"
#include "tests/desktop/common/opened_addresses.h"

namespace ct {
namespace {

// Each case builds the real window for one program name, points the XDG data folders into a fresh
// temporary directory and redirects file URLs to a recorder, so that a key press ends in a list
// and not in a browser. One test writes a guide before pressing F1 and expects exactly its URL;
// the other leaves the directory empty and reads the message box. MakeWindow treats a name other
// than "clarvel" and "tamsel2" as Tamsel1.
std::unique_ptr<DesktopWindow> MakeWindow(const std::string& program) {
  if (program == "clarvel") return std::make_unique<organisation::TForm1>();
  auto layout = program == "tamsel2" ? &perception::Tamsel2Layout : &perception::Tamsel1Layout;
  // The factory captures the name by copy because the caller's string is a temporary built from a
  // char pointer; a reference would dangle if the factory ran after MakeWindow returned.
  return std::make_unique<perception::TForm1>(
      layout(),
      [program](WindowPort& window, Pause& pause,
                TextRasterizer* text) -> std::unique_ptr<perception::PerceptionRunControl> {
        if (program == "tamsel2")
          return std::make_unique<perception::Tamsel2RunControl>(window, pause, text);
        return std::make_unique<perception::Tamsel1RunControl>(window, pause, text);
      });
}

struct GuideCase {
  const char* program;
  const char* guide;
};

// GoogleTest finds this by argument lookup and prints the program's name for a failing case
// instead of the struct's bytes.
void PrintTo(const GuideCase& c, std::ostream* out) {
  *out << c.program;
}

class GuideKey : public ::testing::TestWithParam<GuideCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.isValid());
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    // This folder is never created, so a guide installed on the machine cannot be found. An empty
    // value would not do, since the XDG rules then fall back to the system folders.
    qputenv("XDG_DATA_DIRS", data.filePath(QStringLiteral("none")).toUtf8());
    // Qt calls the slot by its name, so "open" must stay a slot that takes a QUrl. The
    // registration holds for the whole process, hence the removal in TearDown before the recorder
    // is destroyed.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &addresses, "open");
    window = MakeWindow(GetParam().program);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  void TearDown() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

  QString installGuide() {
    const QString path = data.filePath(GuideDataPath(GetParam().program));
    // Opening a QFile for writing does not create missing folders, so they are made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<!DOCTYPE html><title>guide</title>");
    return path;
  }

  QTemporaryDir data;
  OpenedAddresses addresses;
  std::unique_ptr<DesktopWindow> window;
};

TEST_P(GuideKey, F1OpensTheProgramsGuide) {
  EXPECT_EQ(GuideFileName(GetParam().program), QString::fromUtf8(GetParam().guide));
  const QString path = installGuide();
  QTest::keyClick(window.get(), Qt::Key_F1);
  // Fatal, because front() on an empty list is undefined.
  ASSERT_EQ(addresses.opened.size(), 1);
  EXPECT_EQ(addresses.opened.front(), QUrl::fromLocalFile(path));
}

TEST_P(GuideKey, AMissingGuideIsNamedAndNothingOpens) {
  QString said;
  // Queued before the key press, because a modal message keeps keyClick from returning until it is
  // closed; the callback runs in the message's own event loop. If it finds no box, said stays
  // empty and the last check fails too.
  QTimer::singleShot(0, [&said] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr) << "no message";
    said = box->text();
    box->accept();
  });
  QTest::keyClick(window.get(), Qt::Key_F1);
  EXPECT_TRUE(addresses.opened.isEmpty());
  EXPECT_TRUE(said.contains(GuideDataPath(GetParam().program))) << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Programs, GuideKey,
                         ::testing::Values(GuideCase{"clarvel", "guide-clarvel.html"},
                                           GuideCase{"tamsel2", "guide-perception.html"},
                                           GuideCase{"tamsel1", "guide-perception.html"}));

}  // namespace
}  // namespace ct
