// The window of Tamsel2 and Tamsel1 on the desktop, in-process: Start, End and DistPop
// handed to the run control, Tab and Enter, charts shown at once and kept across repaints,
// and the programs' jobs run inside Start's handler, handling no queued input until they
// end, with what they put on the screen meanwhile. The run controls' own behaviour is
// tested without widgets (tests/perception).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "common/ui/colours.h"
#include "common/ui/window_event.h"
#include "desktop/common/paint_box.h"
#include "desktop/common/window_controls.h"
#include "desktop/perception/ui/perception_window.h"
#include "perception/ui/perception_layout.h"
#include "perception/ui/tamsel1_run_control.h"
#include "perception/ui/tamsel2_run_control.h"
#include "tests/support/window_closings.h"

namespace ct::perception {
namespace {

// Fixed, so that both real run controls start their jobs from the same seed on every test run.
constexpr std::uint64_t kSeed = 20240611;

// Stands in for a program's job: counts the Start clicks that reach it.
class CountingJob final : public PerceptionRunControl {
 public:
  CountingJob(const WindowLayout& layout, WindowPort& window, Pause& pause, TextRasterizer* text)
      : PerceptionRunControl(layout, window, pause, text, std::nullopt) {}
  // Counted here and not in RunSlice, so that runs is the number of jobs started, however many
  // slices a job is asked for.
  void SetUpJob() override { ++runs; }
  JobProgress RunSlice(SliceLimit) override { return {true, {}}; }
  LessonActions lessonActions() const override { return {}; }
  int runs = 0;
};

// Runs a callback each time a widget is painted, to note what reached the screen.
class PaintWatcher : public QObject {
 public:
  PaintWatcher(QWidget* widget, std::function<void()> onPaint)
      : widget_(widget), onPaint_(std::move(onPaint)) {
    // Qt hands an event to the filter before the widget itself, so onPaint_ runs just before the
    // widget paints. A callback should therefore read the canvas or text about to be painted, not
    // the widget's pixels.
    widget_->installEventFilter(this);
  }
  // False lets the event go on to the widget; true would swallow the paint and leave the box
  // undrawn.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && event->type() == QEvent::Paint) onPaint_();
    return false;
  }

 private:
  QWidget* widget_;
  std::function<void()> onPaint_;
};

// Has the widget paint itself into a pixmap, so the result is what its paint code makes of the
// canvas. The conversion matters because QImage's comparison also looks at the format: equal
// colours in another format would not compare equal.
QImage Shown(QWidget* box) {
  return box->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Calls a function at every pause instead of waiting.
class CallingPause final : public Pause {
 public:
  // Returns as soon as the callback does, and at once when none is set, so a job with pauses takes
  // no longer than its own work.
  void wait(const PauseSteps&) override {
    if (onPause) onPause();
  }
  std::function<void()> onPause;
};

class WindowTest : public ::testing::Test {
 protected:
  // Finds a child by its object name at any depth. EXPECT is used because ASSERT cannot stand in a
  // function that returns a value; a wrong name or widget type therefore records a failure and
  // yields null.
  template <class Widget>
  Widget* control(TForm1& form, const char* name) {
    auto* widget = form.findChild<Widget*>(QString::fromUtf8(name));
    EXPECT_NE(widget, nullptr) << "no control " << name;
    return widget;
  }
  // The copy owns its pixels, so a picture taken before a step can be compared with one taken
  // after it, though the canvas has been drawn on meanwhile.
  QImage ImageOf(TForm1& form, const char* name) {
    return imageView(control<PaintBox>(form, name)->canvas()->image()).copy();
  }
  // Needed by the keyboard tests: QApplication::focusWidget() gives a widget only while one of the
  // program's windows is active.
  void ShowAndActivate(TForm1& form) {
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }
  // The maker keeps references to both arguments, so they must still exist when the window calls
  // it. The window owns the job; made is only a way to look at its count and must not be used
  // after the window has gone.
  static RunControlMaker Counting(const WindowLayout& layout, CountingJob*& made) {
    return [&layout, &made](WindowPort& window, Pause& pause, TextRasterizer* text) {
      auto job = std::make_unique<CountingJob>(layout, window, pause, text);
      made = job.get();
      return job;
    };
  }
  static RunControlMaker Tamsel2() {
    return [](WindowPort& window, Pause& pause, TextRasterizer* text) {
      return std::make_unique<Tamsel2RunControl>(window, pause, text, kSeed);
    };
  }
  static RunControlMaker Tamsel1() {
    return [](WindowPort& window, Pause& pause, TextRasterizer* text) {
      return std::make_unique<Tamsel1RunControl>(window, pause, text, kSeed);
    };
  }

  // Lives in the base class because the windows in the derived fixtures are given its address:
  // base members are built before derived ones and destroyed after them, so the pause outlasts the
  // window.
  CallingPause pause;
};

// --- Keys and handlers, on both windows ---

struct ProgramCase {
  const char* name;
  // A function and not a layout, so that listing the programs as test parameters calls nothing;
  // the layout is asked for when a test needs it.
  const WindowLayout& (*layout)();
};

// Runs each test once for each program's layout, with a fresh window and a CountingJob in place of
// the real job. What is tested is thus the window's handling of keys and clicks, without the cost
// of a run.
class Handlers : public WindowTest, public ::testing::WithParamInterface<ProgramCase> {
 protected:
  void SetUp() override {
    form =
        std::make_unique<TForm1>(GetParam().layout(), Counting(GetParam().layout(), job), &pause);
  }
  RadioGroup* distPop() { return control<RadioGroup>(*form, "DistPop"); }
  RadioGroup* outRate() { return control<RadioGroup>(*form, "OutRate"); }

  CountingJob* job = nullptr;
  std::unique_ptr<TForm1> form;
};

TEST_P(Handlers, StartHasTheFocusAndTabWalksTheLayoutsOrderRoundAgain) {
  ShowAndActivate(*form);
  // A radio group is one stop in the walk, not one for each button: Tab enters OutRate at item 1
  // and DistPop at item 0.
  std::vector<QWidget*> expected = {
      control<QWidget>(*form, "BitBtn1"), control<QWidget>(*form, "BitBtn2"),
      outRate()->itemButton(1),           distPop()->itemButton(0),
      control<QWidget>(*form, "Edit1"),   control<QWidget>(*form, "Memo1")};
  // Edit2 is not taken for granted in a layout. Where it exists it is the last stop before the
  // walk returns to Start.
  if (GetParam().layout().find("Edit2") != nullptr)
    expected.push_back(control<QWidget>(*form, "Edit2"));
  expected.push_back(control<QWidget>(*form, "BitBtn1"));  // and round again
  for (std::size_t i = 0; i < expected.size(); ++i) {
    QWidget* focused = QApplication::focusWidget();
    // The first pass checks the focus before any key is sent, which covers Start's initial focus.
    // ASSERT ends the walk at the first wrong stop, since all later steps would be judged from the
    // wrong place.
    ASSERT_EQ(focused, expected[i]) << "step " << i << ": focus on "
                                    << (focused ? focused->objectName().toStdString() : "none");
    QTest::keyClick(focused, Qt::Key_Tab);
  }
}

TEST_P(Handlers, EnterOnARadioGroupOrCounterEndsTheProgram) {
  ShowAndActivate(*form);
  for (QWidget* target : {distPop()->itemButton(0), control<QWidget>(*form, "Edit1")}) {
    SCOPED_TRACE(target->objectName().toStdString());
    // The first target's Enter closes the window, so it has to be shown again before the second
    // can be tried.
    form->show();
    target->setFocus();
    // Made anew for each target, so that one closing is expected each time and not a running
    // total.
    ct::testing::WindowClosings endClicks(form.get());
    QTest::keyClick(target, Qt::Key_Return);
    EXPECT_EQ(endClicks.count, 1);
    EXPECT_FALSE(form->isVisible()) << "End closes the window";
  }
  // Enter on these controls must not reach Start on its way to End.
  EXPECT_EQ(job->runs, 0);
}

TEST_P(Handlers, EnterInTheLogStartsANewLine) {
  ShowAndActivate(*form);
  auto* memo = control<QPlainTextEdit>(*form, "Memo1");
  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_Return);
  // An empty text document already has one block, so 2 means that exactly one line break went in.
  EXPECT_EQ(memo->blockCount(), 2);
  EXPECT_TRUE(form->isVisible());
}

TEST_P(Handlers, EnterOnStartRunsTheJob) {
  ShowAndActivate(*form);
  QWidget* start = control<QWidget>(*form, "BitBtn1");
  // Nothing here sets the focus: the key goes to Start because the window opens with it focused.
  ASSERT_EQ(QApplication::focusWidget(), start);
  QTest::keyClick(start, Qt::Key_Return);
  EXPECT_EQ(job->runs, 1);
  EXPECT_TRUE(form->isVisible());
}

TEST_P(Handlers, StartHandsTheWholeJobToTheRunControl) {
  form->show();
  // The click is sent straight to the button, so unlike the key tests this one does not need an
  // active window.
  QTest::mouseClick(control<QPushButton>(*form, "BitBtn1"), Qt::LeftButton);
  EXPECT_EQ(job->runs, 1);
}

TEST_P(Handlers, ClickingSkewShowsThePopulationChartTitledSkewAtOnce) {
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  auto* skew = qobject_cast<QAbstractButton*>(distPop()->itemButton(1));
  ASSERT_NE(skew, nullptr);
  const QImage before = ImageOf(*form, "GraphPop");
  // Clicks 6 pixels from the left edge at half height, where a radio button has its indicator. The
  // middle of the widget might lie beyond the end of a short caption.
  QTest::mouseClick(skew, Qt::LeftButton, {}, QPoint(6, skew->height() / 2));
  ASSERT_EQ(distPop()->itemIndex(), 1);
  // Two separate steps are checked: first that the canvas was redrawn, then that the box shows
  // that canvas.
  EXPECT_NE(ImageOf(*form, "GraphPop"), before);
  EXPECT_EQ(Shown(control<QWidget>(*form, "GraphPop")), ImageOf(*form, "GraphPop"));
  EXPECT_EQ(job->runs, 0);
}

TEST_P(Handlers, ARepaintShowsTheChartsAsLastDrawn) {
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  distPop()->setItemIndex(1);
  // The event is handed to the run control directly, so the population chart is drawn without a
  // mouse click.
  form->runControl().handle(Click("DistPop"));
  // The braces set the whole table to zero; only period 1 gets values, a different one for each
  // group.
  GroupPeriodTable<double> values{};
  values[kIngroup][1] = 4.0;
  values[kOutgroup][1] = 2.0;
  form->runControl().charts().PlotMeasure(kMeasureM, 1, values, {});
  JobState state;
  state.Perceived[kIngroup][4] = 0.5;
  form->runControl().charts().DrawPerceptionBars(state);
  // Taken before the window is hidden, as the reference for both the canvases and the boxes
  // afterwards.
  const QImage pop = ImageOf(*form, "GraphPop");
  const QImage perception = ImageOf(*form, "GraphPerception");
  const QImage process = ImageOf(*form, "GraphProcess");

  form->hide();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  // repaint() paints at once, and processEvents() then deals with whatever hiding and showing left
  // in the queue, so no paint is still due when the charts are compared.
  form->repaint();
  QApplication::processEvents();

  EXPECT_EQ(ImageOf(*form, "GraphPop"), pop);
  EXPECT_EQ(ImageOf(*form, "GraphPerception"), perception);
  EXPECT_EQ(ImageOf(*form, "GraphProcess"), process);
  // The canvases being unchanged is not enough; each box must also have painted its canvas again.
  for (const char* name : {"GraphPop", "GraphPerception", "GraphProcess"})
    EXPECT_EQ(Shown(control<QWidget>(*form, name)), ImageOf(*form, name)) << name;
  // The comparisons above would hold for blank charts too. These two pixels, in one column, prove
  // that the process chart really carries marks in two colours.
  EXPECT_EQ(ImageOf(*form, "GraphProcess").pixel(20, 120), clTeal);
  EXPECT_EQ(ImageOf(*form, "GraphProcess").pixel(20, 150), clRed);
}

INSTANTIATE_TEST_SUITE_P(Programs, Handlers,
                         ::testing::Values(ProgramCase{"Tamsel2", Tamsel2Layout},
                                           ProgramCase{"Tamsel1", Tamsel1Layout}),
                         [](const ::testing::TestParamInfo<ProgramCase>& info) {
                           // Names the tests after the program, as in
                           // Programs/Handlers.EnterOnStartRunsTheJob/Tamsel2, instead of by
                           // index. GoogleTest needs these names to be unique and free of spaces.
                           return std::string(info.param.name);
                         });

// --- The programs' jobs in their windows ---

class Tamsel2InWindow : public WindowTest {
 protected:
  void SetUp() override {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  // Returns only when the job has ended, so a test can check the results on the next line without
  // waiting.
  void ClickStart() { QTest::mouseClick(control<QPushButton>(form, "BitBtn1"), Qt::LeftButton); }

  TForm1 form{Tamsel2Layout(), Tamsel2(), &pause};
};

TEST_F(Tamsel2InWindow, CountsTheRunsAndWritesTheEndLine) {
  // Counts changes of the run counter. The job does 1000 runs, but the counter changes only with
  // the pictures shown, so the test asks for at least one change and not for 1000.
  QSignalSpy runs(control<QLineEdit>(form, "Edit2"), &QLineEdit::textChanged);
  ClickStart();
  EXPECT_EQ(control<QLineEdit>(form, "Edit2")->text(), QStringLiteral("1000"));
  EXPECT_EQ(control<QLineEdit>(form, "Edit1")->text(), QStringLiteral("5"));
  EXPECT_EQ(control<QPlainTextEdit>(form, "Memo1")->toPlainText(),
            QStringLiteral("Normal End of Job"));
  EXPECT_GE(runs.count(), 1) << "set for each picture shown";
  EXPECT_EQ(Shown(control<QWidget>(form, "GraphProcess")), ImageOf(form, "GraphProcess"));
}

// The job runs inside the Start handler: nothing queued before it runs until it ends.
TEST_F(Tamsel2InWindow, HandlesNoQueuedInputUntilItEnds) {
  bool queuedRan = false;
  int runsSeen = 0;
  int runsSeenWhileQueued = 0;
  // Each change of the counter is a look at the queue from inside the job. With 12 changes and the
  // queued call handled after the fourth, runsSeen would be 12 and runsSeenWhileQueued only 4, so
  // equal counts mean it waited throughout.
  QObject::connect(control<QLineEdit>(form, "Edit2"), &QLineEdit::textChanged, &form,
                   [&](const QString&) {
                     ++runsSeen;
                     runsSeenWhileQueued += queuedRan ? 0 : 1;
                   });
  // Posted to the window's queue before the click; any event processing inside the job that took
  // in queued calls would run it and set the flag.
  QMetaObject::invokeMethod(
      &form, [&] { queuedRan = true; }, Qt::QueuedConnection);
  ClickStart();
  EXPECT_FALSE(queuedRan);
  EXPECT_GE(runsSeen, 1);
  EXPECT_EQ(runsSeenWhileQueued, runsSeen);
  EXPECT_EQ(control<QLineEdit>(form, "Edit2")->text(), QStringLiteral("1000"));
  // Shows that the call was really waiting and had not been lost, without which the checks above
  // would prove nothing.
  QApplication::processEvents();
  EXPECT_TRUE(queuedRan);
}

// Every period is drawn, but the screen gets at most one picture per display frame, and
// the last one shows the end of the job.
TEST_F(Tamsel2InWindow, ShowsProgressAtMostOncePerFrameAndAlwaysTheEnd) {
  int paints = 0;
  QImage lastShown;
  PaintWatcher process(control<QWidget>(form, "GraphProcess"), [&] {
    ++paints;
    lastShown = ImageOf(form, "GraphProcess");
  });
  QElapsedTimer clock;
  clock.start();
  ClickStart();
  const qint64 elapsedMs = clock.elapsed();
  EXPECT_GE(paints, 1);
  // One picture for each full 16 ms, and two more for the part frame and the closing picture: a
  // job of 800 ms may paint 52 times, one of 10 ms twice.
  EXPECT_LE(paints, elapsedMs / 16 + 2);
  // If anything had been drawn after the last paint, the picture kept from that paint would differ
  // from the canvas.
  EXPECT_EQ(lastShown, ImageOf(form, "GraphProcess"));
}

class Tamsel1InWindow : public WindowTest {
 protected:
  void SetUp() override {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }
  void ClickStart() { QTest::mouseClick(control<QPushButton>(form, "BitBtn1"), Qt::LeftButton); }

  TForm1 form{Tamsel1Layout(), Tamsel1(), &pause};
};

// Each period reaches the screen before its pause: the counter and both charts.
TEST_F(Tamsel1InWindow, EachPeriodIsOnTheScreenDuringItsPause) {
  // These hold what each widget had to show at its latest paint; comparing them with the current
  // canvases during a pause reveals any drawing that has not been painted yet.
  QImage shownPerception;
  QImage shownProcess;
  QString shownPeriod;
  PaintWatcher perception(control<QWidget>(form, "GraphPerception"),
                          [&] { shownPerception = ImageOf(form, "GraphPerception"); });
  PaintWatcher process(control<QWidget>(form, "GraphProcess"),
                       [&] { shownProcess = ImageOf(form, "GraphProcess"); });
  PaintWatcher period(control<QWidget>(form, "Edit1"),
                      [&] { shownPeriod = control<QLineEdit>(form, "Edit1")->text(); });
  int pauses = 0;
  pause.onPause = [&] {
    ++pauses;
    SCOPED_TRACE(::testing::Message() << "pause " << pauses);
    // The first pause must find 1 in the counter and the fifth 5, so the text is painted before
    // the wait and not after it.
    EXPECT_EQ(shownPeriod, QString::number(pauses));
    EXPECT_EQ(shownPerception, ImageOf(form, "GraphPerception"));
    EXPECT_EQ(shownProcess, ImageOf(form, "GraphProcess"));
  };
  ClickStart();
  // Also guards the checks in the callback, which would pass unnoticed if it were never called.
  EXPECT_EQ(pauses, 5);
  EXPECT_EQ(control<QPlainTextEdit>(form, "Memo1")->toPlainText(),
            QStringLiteral("Normal End of Job"));
}

// The job, pauses included, runs inside the Start handler.
TEST_F(Tamsel1InWindow, HandlesNoQueuedInputUntilItEnds) {
  bool queuedInputHandled = false;
  std::vector<bool> handledAtPause;
  pause.onPause = [&] { handledAtPause.push_back(queuedInputHandled); };
  QMetaObject::invokeMethod(
      &form, [&] { queuedInputHandled = true; }, Qt::QueuedConnection);
  ClickStart();
  // Comparing with five false values checks two things at once: that there were five pauses, and
  // that the queued call had not run by any of them.
  EXPECT_EQ(handledAtPause, std::vector<bool>(5, false));
  EXPECT_FALSE(queuedInputHandled);
  QApplication::processEvents();
  EXPECT_TRUE(queuedInputHandled);
}

}  // namespace
}  // namespace ct::perception
