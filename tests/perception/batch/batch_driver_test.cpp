// Tamsel2's whole job in its window, in-process: the counters, the end line, the charts
// it leaves, and what reaches the screen while it runs.
#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include "common/colours.h"
#include "common/paint_box.h"
#include "common/random_source.h"
#include "common/window_controls.h"
#include "perception/batch/batch_driver.h"
#include "perception/batch/batch_job.h"
#include "perception/ui/chart_sizes.h"
#include "perception/ui/perception_charts.h"
#include "perception/ui/perception_window.h"

namespace ct::perception {
namespace {

constexpr std::uint64_t kSeed = 20240611;

// Notes what a paint box showed each time it was painted.
class PaintRecorder : public QObject {
 public:
  explicit PaintRecorder(PaintBox* box) : box_(box) { box_->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == box_ && event->type() == QEvent::Paint) {
      ++paints;
      lastShown = box_->canvas().image().copy();
    }
    return false;
  }
  int paints = 0;
  QImage lastShown;

 private:
  PaintBox* box_;
};

class BatchJobInWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  }

  template <class Widget>
  Widget* control(const char* name) {
    return form.findChild<Widget*>(QString::fromUtf8(name));
  }
  QString text(const char* name) { return control<QLineEdit>(name)->text(); }
  QString log() { return control<QPlainTextEdit>("Memo1")->toPlainText(); }
  const Canvas& canvas(const char* name) { return control<PaintBox>(name)->canvas(); }
  void select(const char* group, int item) { control<RadioGroup>(group)->setItemIndex(item); }
  void clickStart() { QTest::mouseClick(control<QPushButton>("BitBtn1"), Qt::LeftButton); }

  BatchDriver driver{kSeed};
  TForm1 form{WindowVariant::Tamsel2, driver};
};

int countColour(const Canvas& c, QRgb colour) {
  int count = 0;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x)
      count += c.pixel(x, y) == colour;
  }
  return count;
}

// The counter's texts in the order they were set.
QStringList textsOf(const QSignalSpy& spy) {
  QStringList texts;
  for (const QList<QVariant>& arguments : spy)
    texts << arguments.at(0).toString();
  return texts;
}

TEST_F(BatchJobInWindow, CountsAThousandRunsOfFivePeriodsAndWritesTheEndLine) {
  QSignalSpy runs(control<QLineEdit>("Edit2"), &QLineEdit::textChanged);
  QSignalSpy periods(control<QLineEdit>("Edit1"), &QLineEdit::textChanged);
  clickStart();

  EXPECT_EQ(text("Edit2"), QStringLiteral("1000"));
  EXPECT_EQ(text("Edit1"), QStringLiteral("5"));
  EXPECT_EQ(log(), QStringLiteral("Normal End of Job"));
  const QStringList runTexts = textsOf(runs);
  ASSERT_EQ(runTexts.size(), 1000);
  for (int run = 1; run <= 1000; ++run)
    ASSERT_EQ(runTexts[run - 1], QString::number(run)) << "Edit2 counts 1 to 1000, never 0";
  const QStringList periodTexts = textsOf(periods);
  ASSERT_EQ(periodTexts.size(), 5000);
  for (int i = 0; i < 5000; ++i)
    ASSERT_EQ(periodTexts[i], QString::number(i % 5 + 1)) << "change " << i;
}

// The process chart ends with the averages, the perception chart with period 5 of run
// 1000, exactly as the steps compute them for the same settings and seed.
TEST_F(BatchJobInWindow, LeavesTheAveragesAndTheLastPeriodOnTheCharts) {
  select("DistPop", 1);  // skew
  select("OutRate", 3);  // 40%
  clickStart();

  auto state = std::make_unique<batch::BatchJobState>();
  ct::RandomSource source(kSeed);
  batch::RunBatchJob(*state, {0.4, PopulationDistribution::Skew}, batch::kRunsPerJob, source);
  Canvas pop(kGraphPopWidth, kGraphPopHeight);
  Canvas perception(kGraphPerceptionWidth, kGraphPerceptionHeight);
  Canvas process(kGraphProcessWidth, kGraphProcessHeight);
  perception.setPenColor(clNavy);  // as the job's earlier periods left it
  PerceptionCharts expected(pop, perception, process);
  const QSize outer = form.outerSize();
  expected.setWindowSize(outer.width(), outer.height());
  expected.ClearGraphPerception();
  expected.DrawPerceptionBars(*state);
  expected.ClearGraphProcess();
  for (std::uint8_t p = 1; p <= 5; ++p) {
    expected.PlotMeasure(kMeasureM, p, state->TotalM, state->Missing);
    expected.PlotMeasure(kMeasurePd, p, state->TotalPd, state->Missing);
    expected.PlotMeasure(kMeasureVar, p, state->TotalVar, state->Missing);
  }
  EXPECT_EQ(canvas("GraphProcess").image(), process.image());
  EXPECT_EQ(canvas("GraphPerception").image(), perception.image());
  // Both groups recall someone in most runs: both have averages drawn.
  EXPECT_FALSE(state->Missing[kIngroup][1]);
  EXPECT_FALSE(state->Missing[kOutgroup][5]);
  EXPECT_GT(countColour(canvas("GraphProcess"), clTeal), 0);
  EXPECT_GT(countColour(canvas("GraphProcess"), clRed), 0);
}

TEST_F(BatchJobInWindow, ASecondJobStartsFromZeroAndAddsASecondEndLine) {
  select("OutRate", 0);
  clickStart();
  select("OutRate", 2);  // read again by the second job
  QSignalSpy runs(control<QLineEdit>("Edit2"), &QLineEdit::textChanged);
  clickStart();

  EXPECT_EQ(log(), QStringLiteral("Normal End of Job\nNormal End of Job"));
  const QStringList runTexts = textsOf(runs);
  ASSERT_EQ(runTexts.size(), 1000);
  EXPECT_EQ(runTexts.first(), QStringLiteral("1"));
  EXPECT_EQ(runTexts.last(), QStringLiteral("1000"));

  auto state = std::make_unique<batch::BatchJobState>();
  ct::RandomSource source(kSeed);
  batch::RunBatchJob(*state, {0.2, PopulationDistribution::Bell}, batch::kRunsPerJob, source);
  Canvas pop(kGraphPopWidth, kGraphPopHeight);
  Canvas perception(kGraphPerceptionWidth, kGraphPerceptionHeight);
  Canvas process(kGraphProcessWidth, kGraphProcessHeight);
  PerceptionCharts expected(pop, perception, process);
  const QSize outer = form.outerSize();
  expected.setWindowSize(outer.width(), outer.height());
  expected.ClearGraphProcess();
  for (std::uint8_t p = 1; p <= 5; ++p) {
    expected.PlotMeasure(kMeasureM, p, state->TotalM, state->Missing);
    expected.PlotMeasure(kMeasurePd, p, state->TotalPd, state->Missing);
    expected.PlotMeasure(kMeasureVar, p, state->TotalVar, state->Missing);
  }
  EXPECT_EQ(canvas("GraphProcess").image(), process.image());
}

// The job runs inside the Start handler: nothing queued before it runs until it ends.
TEST_F(BatchJobInWindow, HandlesNoQueuedInputUntilItEnds) {
  bool queuedRan = false;
  int runsSeenWhileQueued = 0;
  QObject::connect(control<QLineEdit>("Edit2"), &QLineEdit::textChanged, &form,
                   [&](const QString&) { runsSeenWhileQueued += queuedRan ? 0 : 1; });
  QMetaObject::invokeMethod(
      &form, [&] { queuedRan = true; }, Qt::QueuedConnection);
  clickStart();
  EXPECT_FALSE(queuedRan);
  EXPECT_EQ(runsSeenWhileQueued, 1000);
  QApplication::processEvents();
  EXPECT_TRUE(queuedRan);
}

// Every period is drawn, but the screen gets at most one picture per display frame,
// and the last one shows the end of the job.
TEST_F(BatchJobInWindow, ShowsProgressAtMostOncePerFrameAndAlwaysTheEnd) {
  PaintRecorder process(control<PaintBox>("GraphProcess"));
  QElapsedTimer clock;
  clock.start();
  clickStart();
  const qint64 elapsedMs = clock.elapsed();

  EXPECT_GE(process.paints, 1);
  EXPECT_LE(process.paints, elapsedMs / 16 + 2);
  EXPECT_EQ(process.lastShown, canvas("GraphProcess").image());
}

}  // namespace
}  // namespace ct::perception
