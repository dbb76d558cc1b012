// Tamsel1's job in its window, in-process, with a counting pause in place of the long
// one: five periods, each on the screen during the pause that follows it, then one end
// line; the charts as the model's steps draw them for the same settings and seed.
#include <functional>
#include <utility>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "common/colours.h"
#include "common/paint_box.h"
#include "common/random_source.h"
#include "common/window_controls.h"
#include "perception/model/job_state.h"
#include "perception/model/period.h"
#include "perception/model/run.h"
#include "perception/model/settings.h"
#include "perception/single/single_run_driver.h"
#include "perception/ui/chart_sizes.h"
#include "perception/ui/perception_charts.h"
#include "perception/ui/perception_window.h"

namespace ct::perception {
namespace {

constexpr std::uint64_t kSeed = 7031;

// Runs a callback each time a widget is painted, to note what reached the screen.
class PaintWatcher : public QObject {
 public:
  PaintWatcher(QWidget* widget, std::function<void()> onPaint)
      : widget_(widget), onPaint_(std::move(onPaint)) {
    widget_->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && event->type() == QEvent::Paint) onPaint_();
    return false;
  }

 private:
  QWidget* widget_;
  std::function<void()> onPaint_;
};

// What the window holds, and what it has shown, when a pause begins.
struct Pause {
  QString period;
  QString log;
  QImage perception;
  QImage process;
  bool perceptionShown = false;
  bool processShown = false;
  bool periodShown = false;
  bool queuedInputHandled = false;
};

// The five periods of one run drawn by the model's steps: the charts after each.
struct ExpectedRun {
  ExpectedRun(QSize windowSize, const PerceptionSettings& settings) {
    PerceptionCharts charts(pop, perception, process);
    charts.setWindowSize(windowSize.width(), windowSize.height());
    perception.setPenColor(clNavy);  // as the window's earlier drawing left it
    charts.ClearGraphProcess();
    JobState state;
    ct::RandomSource source(kSeed);
    ReadSettings(state, settings);
    StartRun(state);
    for (int period = 1; period <= 5; ++period) {
      NextPeriod(state);
      SimulatePeriod(state, source);
      charts.ShowPeriod(state);
      perceptionAfter.push_back(perception.image().copy());
      processAfter.push_back(process.image().copy());
    }
  }
  Canvas pop{kGraphPopWidth, kGraphPopHeight};
  Canvas perception{kGraphPerceptionWidth, kGraphPerceptionHeight};
  Canvas process{kGraphProcessWidth, kGraphProcessHeight};
  std::vector<QImage> perceptionAfter;
  std::vector<QImage> processAfter;
};

class SingleRunInWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }

  template <class Widget>
  Widget* control(const char* name) {
    return form.findChild<Widget*>(QString::fromUtf8(name));
  }
  const Canvas& canvas(const char* name) { return control<PaintBox>(name)->canvas(); }
  QString log() { return control<QPlainTextEdit>("Memo1")->toPlainText(); }
  void select(const char* group, int item) { control<RadioGroup>(group)->setItemIndex(item); }
  void clickStart() { QTest::mouseClick(control<QPushButton>("BitBtn1"), Qt::LeftButton); }

  // The counting pause: notes the window's state instead of waiting.
  void notePause() {
    Pause p;
    p.period = control<QLineEdit>("Edit1")->text();
    p.log = log();
    p.perception = canvas("GraphPerception").image().copy();
    p.process = canvas("GraphProcess").image().copy();
    p.perceptionShown = shownPerception == p.perception;
    p.processShown = shownProcess == p.process;
    p.periodShown = shownPeriod == p.period;
    p.queuedInputHandled = queuedInputHandled;
    pauses.push_back(p);
  }

  std::vector<Pause> pauses;
  QImage shownPerception;
  QImage shownProcess;
  QString shownPeriod;
  bool queuedInputHandled = false;
  SingleRunDriver driver{[this] { notePause(); }, kSeed};
  TForm1 form{WindowVariant::Tamsel1, driver};
  PaintWatcher perceptionWatcher{control<QWidget>("GraphPerception"), [this] {
                                   shownPerception = canvas("GraphPerception").image().copy();
                                 }};
  PaintWatcher processWatcher{control<QWidget>("GraphProcess"),
                              [this] { shownProcess = canvas("GraphProcess").image().copy(); }};
  PaintWatcher periodWatcher{control<QWidget>("Edit1"),
                             [this] { shownPeriod = control<QLineEdit>("Edit1")->text(); }};
};

TEST_F(SingleRunInWindow, FivePeriodsFivePausesThenOneEndLine) {
  clickStart();
  ASSERT_EQ(pauses.size(), 5u);
  for (std::size_t i = 0; i < pauses.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "pause " << i + 1);
    EXPECT_EQ(pauses[i].period, QString::number(i + 1));
    EXPECT_EQ(pauses[i].log, QString()) << "the end line follows the fifth pause";
  }
  EXPECT_EQ(control<QLineEdit>("Edit1")->text(), QStringLiteral("5"));
  EXPECT_EQ(log(), QStringLiteral("Normal End of Job"));
}

TEST_F(SingleRunInWindow, EachPeriodIsOnTheScreenDuringItsPause) {
  clickStart();
  ASSERT_EQ(pauses.size(), 5u);
  for (std::size_t i = 0; i < pauses.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "pause " << i + 1);
    EXPECT_TRUE(pauses[i].perceptionShown);
    EXPECT_TRUE(pauses[i].processShown);
    EXPECT_TRUE(pauses[i].periodShown);
  }
}

// The perception chart shows each period alone; the process chart gains each period's
// points, from a chart emptied when the job starts.
TEST_F(SingleRunInWindow, ChartsFollowTheRunPeriodByPeriod) {
  select("DistPop", 2);  // bimodal
  select("OutRate", 0);  // 5%: one outgroup member a period, often not recalled
  clickStart();
  const ExpectedRun expected(form.outerSize(), {0.05, PopulationDistribution::Bimodal});
  ASSERT_EQ(pauses.size(), 5u);
  for (std::size_t i = 0; i < pauses.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "period " << i + 1);
    EXPECT_EQ(pauses[i].perception, expected.perceptionAfter[i]);
    EXPECT_EQ(pauses[i].process, expected.processAfter[i]);
  }
}

TEST_F(SingleRunInWindow, ASecondJobStartsAfreshAndReadsTheRateAgain) {
  select("OutRate", 3);
  clickStart();
  select("OutRate", 1);
  clickStart();
  ASSERT_EQ(pauses.size(), 10u);
  EXPECT_EQ(pauses[5].period, QStringLiteral("1"));
  EXPECT_EQ(pauses[5].log, QStringLiteral("Normal End of Job"));
  EXPECT_EQ(log(), QStringLiteral("Normal End of Job\nNormal End of Job"));
  // The process chart holds the second job's five periods alone.
  const ExpectedRun expected(form.outerSize(), {0.1, PopulationDistribution::Bell});
  EXPECT_EQ(canvas("GraphProcess").image(), expected.processAfter[4]);
  EXPECT_EQ(canvas("GraphPerception").image(), expected.perceptionAfter[4]);
}

// The job, pauses included, runs inside the Start handler.
TEST_F(SingleRunInWindow, HandlesNoQueuedInputUntilItEnds) {
  QMetaObject::invokeMethod(
      &form, [this] { queuedInputHandled = true; }, Qt::QueuedConnection);
  clickStart();
  ASSERT_EQ(pauses.size(), 5u);
  for (const Pause& p : pauses)
    EXPECT_FALSE(p.queuedInputHandled);
  EXPECT_FALSE(queuedInputHandled);
  QApplication::processEvents();
  EXPECT_TRUE(queuedInputHandled);
}

}  // namespace
}  // namespace ct::perception
