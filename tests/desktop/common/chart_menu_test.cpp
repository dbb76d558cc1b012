// Every chart box's menu, in the three programs' windows: its three commands in order, by
// mouse and by the menu key; a saved chart is exactly the chart's picture, under a name that
// says the program, the chart and the time; the window saves its client area; a copy puts
// the chart on the clipboard; a failed write says which file and why, and leaves no file.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "desktop/common/paint_box.h"
#include "desktop/organisation/clarvel_window.h"
#include "desktop/perception/ui/perception_window.h"
#include "perception/ui/perception_layout.h"
#include "perception/ui/tamsel1_run_control.h"
#include "perception/ui/tamsel2_run_control.h"

namespace ct {
namespace {

// Any name other than the first two gives the Tamsel1 window. Both perception programs share one
// window class and differ in the layout and in the function that makes their run control.
std::unique_ptr<DesktopWindow> MakeWindow(const std::string& program) {
  if (program == "clarvel") return std::make_unique<organisation::TForm1>();
  if (program == "tamsel2") {
    return std::make_unique<perception::TForm1>(
        perception::Tamsel2Layout(), [](WindowPort& window, Pause& pause, TextRasterizer* text) {
          return std::make_unique<perception::Tamsel2RunControl>(window, pause, text);
        });
  }
  return std::make_unique<perception::TForm1>(
      perception::Tamsel1Layout(), [](WindowPort& window, Pause& pause, TextRasterizer* text) {
        return std::make_unique<perception::Tamsel1RunControl>(window, pause, text);
      });
}

// Does `act` to the modal dialog or menu that `open` brings up, once it is up.
void WhileOpen(const std::function<void()>& open, const std::function<void(QWidget*)>& act) {
  // Stays false if nothing came up, because a failed ASSERT in the timer's function leaves only
  // that function. The check at the end then fails the test too.
  bool acted = false;
  // The timer is set before open() because open() blocks in the event loop of the menu or dialog,
  // and that loop is what fires it. So `act` has to close what it is given, or open() does not
  // return.
  QTimer::singleShot(0, [&] {
    // A menu is a popup and a dialog is a modal widget, so each is found by its own query.
    QWidget* up = QApplication::activePopupWidget();
    if (up == nullptr) up = QApplication::activeModalWidget();
    ASSERT_NE(up, nullptr) << "nothing opened";
    acted = true;
    act(up);
  });
  open();
  EXPECT_TRUE(acted);
}

// `box` is the control's name in the layout, while `chart` is the word that stands for it in the
// offered file name.
struct ChartCase {
  const char* program;
  const char* box;
  const char* chart;
};

// Gives failure messages the program and box in words; without it GoogleTest would print the raw
// bytes of the struct.
void PrintTo(const ChartCase& c, std::ostream* out) {
  *out << c.program << " " << c.box;
}

// A fresh window and a fresh temporary folder for each case. The box belongs to the window, so the
// plain pointer is good only as long as `window` is.
class ChartMenu : public ::testing::TestWithParam<ChartCase> {
 protected:
  void SetUp() override {
    window = MakeWindow(GetParam().program);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // The cast gives null both for a missing control and for one that is not a paint box, so the
    // next line catches either.
    box = qobject_cast<PaintBox*>(window->control(GetParam().box));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(folder.isValid());
  }

  std::unique_ptr<DesktopWindow> window;
  PaintBox* box = nullptr;
  QTemporaryDir folder;
};

TEST_P(ChartMenu, OffersCopySaveChartAndSaveWindowByMouseAndByKey) {
  for (const QContextMenuEvent::Reason reason :
       {QContextMenuEvent::Mouse, QContextMenuEvent::Keyboard}) {
    QStringList items;
    WhileOpen(
        [&] {
          // The event is sent straight to the box, since the key that opens a menu and the mouse's
          // timing differ between platforms. It carries the same point twice, in the box's and in
          // the screen's coordinates.
          QContextMenuEvent event(reason, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
          QApplication::sendEvent(box, &event);
        },
        [&](QWidget* up) {
          auto* menu = qobject_cast<QMenu*>(up);
          ASSERT_NE(menu, nullptr);
          for (const QAction* action : menu->actions())
            items << action->text();
          menu->close();
        });
    EXPECT_EQ(items,
              (QStringList{QStringLiteral("Copy chart"), QStringLiteral("Save chart as PNG…"),
                           QStringLiteral("Save window as PNG…")}));
  }
}

TEST_P(ChartMenu, SavedChartIsExactlyItsPictureUnderANameOfProgramChartAndTime) {
  const QString path = folder.filePath(QStringLiteral("chart.png"));
  QString offered;
  WhileOpen([&] { window->saveChart(GetParam().box); },
            [&](QWidget* up) {
              auto* dialog = qobject_cast<QFileDialog*>(up);
              ASSERT_NE(dialog, nullptr);
              // Read before another file is selected, so this is the name the program itself
              // proposes. With an empty list value(0) gives an empty string, which then fails the
              // pattern.
              offered = dialog->selectedFiles().value(0);
              dialog->selectFile(path);
              // QFileDialog makes accept() protected, but it is public in QDialog. The call is
              // virtual, so the file dialog's own accept() still runs.
              static_cast<QDialog*>(dialog)->accept();
            });
  // For the first case the pattern is clarvel-shape-, eight digits, a dash, six digits and .png.
  // The anchors at both ends reject anything before or after.
  const QRegularExpression name(
      QStringLiteral("^%1-%2-\\d{8}-\\d{6}\\.png$")
          .arg(QString::fromUtf8(GetParam().program), QString::fromUtf8(GetParam().chart)));
  EXPECT_TRUE(name.match(QFileInfo(offered).fileName()).hasMatch()) << offered.toStdString();
  QImageReader reader(path);
  EXPECT_EQ(reader.format(), QByteArray("png"));
  // Images of different formats compare as unequal, so the file and the box's picture are both
  // brought to RGB32 before the comparison.
  const QImage saved = reader.read().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(saved.isNull()) << reader.errorString().toStdString();
  EXPECT_EQ(saved, box->picture().convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(saved.size(), box->size());
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("chart.png")})
      << "no temporary file left beside it";
}

TEST_P(ChartMenu, CopyPutsTheChartOnTheClipboard) {
  window->copyChart(GetParam().box);
  EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
            box->picture().convertToFormat(QImage::Format_RGB32));
}

INSTANTIATE_TEST_SUITE_P(Charts, ChartMenu,
                         ::testing::Values(ChartCase{"clarvel", "OrgMap", "shape"},
                                           ChartCase{"clarvel", "MFMap", "shares"},
                                           ChartCase{"clarvel", "ScoreMap", "scores"},
                                           ChartCase{"tamsel2", "GraphPop", "population"},
                                           ChartCase{"tamsel2", "GraphPerception", "perception"},
                                           ChartCase{"tamsel2", "GraphProcess", "process"},
                                           ChartCase{"tamsel1", "GraphPop", "population"},
                                           ChartCase{"tamsel1", "GraphPerception", "perception"},
                                           ChartCase{"tamsel1", "GraphProcess", "process"}),
                         [](const ::testing::TestParamInfo<ChartCase>& info) {
                           // A GoogleTest name takes only letters, digits and underscores, hence
                           // clarvel_OrgMap rather than the text PrintTo writes.
                           return std::string(info.param.program) + "_" + info.param.box;
                         });

TEST(WindowPicture, SavedWindowIsItsClientArea) {
  auto window = MakeWindow("clarvel");
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("window.png"));
  WhileOpen(
      [&] { window->saveWindow(); },
      [&](QWidget* up) {
        auto* dialog = qobject_cast<QFileDialog*>(up);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->selectedFiles().value(0).contains(QStringLiteral("clarvel-window-")));
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
      });
  const QImage saved(path);
  // A widget's size() leaves out the frame and title bar, so equality here means that neither is
  // in the picture.
  EXPECT_EQ(saved.size(), window->size());
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
            window->windowPicture().convertToFormat(QImage::Format_RGB32));
}

TEST(WindowPicture, AFailedSaveSaysWhichFileAndWhyAndLeavesNoFile) {
  auto window = MakeWindow("tamsel1");
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QTemporaryDir folder;
  // The new temporary folder has no folder named missing in it, so a file cannot be created at
  // this path.
  const QString path = folder.filePath(QStringLiteral("missing/folder/chart.png"));
  // savePicture reports failure by the text it returns, so here it must not be empty. The same
  // path is then tried through the dialog.
  EXPECT_FALSE(DesktopWindow::savePicture(QImage(4, 4, QImage::Format_RGB32), path).isEmpty());
  QString message;
  WhileOpen([&] { window->saveChart("GraphProcess"); },
            [&](QWidget* up) {
              auto* dialog = qobject_cast<QFileDialog*>(up);
              ASSERT_NE(dialog, nullptr);
              // The message box comes up once the dialog has closed.
              QTimer::singleShot(0, [&] {
                // This second timer is set before accept() because saveChart goes on into the
                // message box and blocks there. The timer fires in the message box's loop, and
                // accepting the box lets saveChart return.
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr) << "no message";
                message = box->text();
                box->accept();
              });
              dialog->selectFile(path);
              static_cast<QDialog*>(dialog)->accept();
            });
  EXPECT_TRUE(message.contains(path)) << message.toStdString();
  // The text must be more than 20 characters longer than the path, so the path alone does not
  // pass.
  EXPECT_GT(message.size(), path.size() + 20) << "with a reason";
  EXPECT_FALSE(QFileInfo::exists(path));
}

}  // namespace
}  // namespace ct
