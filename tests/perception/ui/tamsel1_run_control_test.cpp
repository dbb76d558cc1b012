// Tamsel1's job behind Start, without any widget: five periods, each shown on the screen
// and followed by the counted pause, then one end line; the charts following the run
// period by period; a second job from scratch; and the job advanced a slice at a time.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "common/ui/colours.h"
#include "common/ui/window_event.h"
#include "perception/model/period.h"
#include "perception/model/run.h"
#include "perception/model/settings.h"
#include "perception/ui/perception_charts.h"
#include "perception/ui/perception_layout.h"
#include "perception/ui/tamsel1_run_control.h"
#include "tests/support/block_text_rasterizer.h"
#include "tests/support/fake_window.h"

namespace ct::perception {
namespace {

using ct::testing::BlockTextRasterizer;
using ct::testing::FakeWindow;
using ct::testing::RecordingPause;

constexpr std::uint64_t kSeed = 7031;

// What the window holds, and what it has shown, when a pause begins.
struct PauseSeen {
  PauseSteps steps;
  std::string period;
  std::vector<std::string> lines;
  Image perception;
  Image process;
  bool perceptionShown = false;
  bool processShown = false;
  bool periodShown = false;
};

// The five periods of one run drawn by the model's steps: the charts after each.
struct ExpectedRun {
  ExpectedRun(TextRasterizer* text, const PerceptionSettings& settings) : charts(text) {
    charts.setWindowSize(733, 658);
    charts.GraphPerception().setPenColor(clNavy);  // as the window's earlier drawing left it
    charts.ClearGraphProcess();
    JobState state;
    ct::RandomSource source(kSeed);
    ReadSettings(state, settings);
    StartRun(state);
    for (int period = 1; period <= 5; ++period) {
      NextPeriod(state);
      SimulatePeriod(state, source);
      charts.ShowPeriod(state);
      perceptionAfter.push_back(charts.GraphPerception().image());
      processAfter.push_back(charts.GraphProcess().image());
    }
  }
  PerceptionCharts charts;
  std::vector<Image> perceptionAfter;
  std::vector<Image> processAfter;
};

class Tamsel1RunControlTest : public ::testing::Test {
 protected:
  explicit Tamsel1RunControlTest(JobPacing pacing = JobPacing::WholeInStart)
      : control(window, pause, &text, kSeed, pacing) {
    control.FormCreate();
    window.onRepaint = [this](std::string_view name) {
      if (name == "GraphPerception") shownPerception = control.canvas(name)->image();
      if (name == "GraphProcess") shownProcess = control.canvas(name)->image();
      if (name == "Edit1") shownPeriod = window.text("Edit1");
    };
    pause.onPause = [this](const PauseSteps& steps) {
      PauseSeen seen;
      seen.steps = steps;
      seen.period = window.text("Edit1");
      seen.lines = window.lines;
      seen.perception = control.canvas("GraphPerception")->image();
      seen.process = control.canvas("GraphProcess")->image();
      seen.perceptionShown = shownPerception == seen.perception;
      seen.processShown = shownProcess == seen.process;
      seen.periodShown = shownPeriod == seen.period;
      pauses.push_back(seen);
    };
  }

  // The next slice of a job the test advances as a page does.
  const JobProgress& Slice(std::int64_t periods) {
    control.handle(Advance(periods));
    return control.jobProgress();
  }

  FakeWindow window{Tamsel1Layout()};
  RecordingPause pause;
  BlockTextRasterizer text;
  Tamsel1RunControl control;
  std::vector<PauseSeen> pauses;
  Image shownPerception;
  Image shownProcess;
  std::string shownPeriod;
};

// The job advanced by the test a slice at a time, as a page advances it.
class Tamsel1SlicedJobTest : public Tamsel1RunControlTest {
 protected:
  Tamsel1SlicedJobTest() : Tamsel1RunControlTest(JobPacing::SlicedByFrontEnd) {}
};

TEST_F(Tamsel1RunControlTest, FivePeriodsFivePausesThenOneEndLine) {
  control.handle(Click("BitBtn1"));
  ASSERT_EQ(pauses.size(), 5u);
  for (std::size_t i = 0; i < pauses.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "pause " << i + 1);
    EXPECT_EQ(pauses[i].period, std::to_string(i + 1));
    EXPECT_TRUE(pauses[i].lines.empty()) << "the end line follows the fifth pause";
    EXPECT_EQ(pauses[i].steps, (PauseSteps{50'000, 1, 10'000})) << "500 million steps";
  }
  EXPECT_EQ(window.text("Edit1"), "5");
  EXPECT_EQ(window.lines, (std::vector<std::string>{"Normal End of Job"}));
}

TEST_F(Tamsel1RunControlTest, EachPeriodIsOnTheScreenDuringItsPause) {
  control.handle(Click("BitBtn1"));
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
TEST_F(Tamsel1RunControlTest, ChartsFollowTheRunPeriodByPeriod) {
  window.select("DistPop", 2);  // bimodal
  window.select("OutRate", 0);  // 5%: one outgroup member a period, often not recalled
  control.handle(Click("BitBtn1"));
  const ExpectedRun expected(&text, {0.05, PopulationDistribution::Bimodal});
  ASSERT_EQ(pauses.size(), 5u);
  for (std::size_t i = 0; i < pauses.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "period " << i + 1);
    EXPECT_EQ(pauses[i].perception, expected.perceptionAfter[i]);
    EXPECT_EQ(pauses[i].process, expected.processAfter[i]);
  }
}

TEST_F(Tamsel1RunControlTest, ASecondJobStartsAfreshAndReadsTheRateAgain) {
  window.select("OutRate", 3);
  control.handle(Click("BitBtn1"));
  window.select("OutRate", 1);
  control.handle(Click("BitBtn1"));
  ASSERT_EQ(pauses.size(), 10u);
  EXPECT_EQ(pauses[5].period, "1");
  EXPECT_EQ(pauses[5].lines, (std::vector<std::string>{"Normal End of Job"}));
  EXPECT_EQ(window.lines, (std::vector<std::string>{"Normal End of Job", "Normal End of Job"}));
  // The process chart holds the second job's five periods alone.
  const ExpectedRun expected(&text, {0.1, PopulationDistribution::Bell});
  EXPECT_EQ(control.canvas("GraphProcess")->image(), expected.processAfter[4]);
  EXPECT_EQ(control.canvas("GraphPerception")->image(), expected.perceptionAfter[4]);
  EXPECT_EQ(control.state().OutgroupSize, 2);
}

// A front end that cannot block runs the job a slice at a time, waiting out each pause
// itself: one period a slice, the end line in a last slice after the fifth pause.
TEST_F(Tamsel1SlicedJobTest, InSlicesEachPeriodEndsInThePauseThatFollowsIt) {
  control.handle(Click("BitBtn1"));
  for (int period = 1; period <= 5; ++period) {
    SCOPED_TRACE(period);
    const JobProgress progress = Slice(100);
    EXPECT_FALSE(progress.ended);
    EXPECT_EQ(progress.pause, kPeriodDelay);
    EXPECT_EQ(window.text("Edit1"), std::to_string(period));
    EXPECT_EQ(shownPeriod, std::to_string(period)) << "on the screen before the pause";
    EXPECT_TRUE(window.lines.empty());
  }
  const JobProgress last = Slice(100);
  EXPECT_TRUE(last.ended);
  EXPECT_TRUE(last.pause.empty());
  EXPECT_EQ(window.lines, (std::vector<std::string>{"Normal End of Job"}));
  EXPECT_TRUE(Slice(100).ended);
  EXPECT_EQ(window.lines.size(), 1u);
  EXPECT_TRUE(pauses.empty()) << "the front end made the pauses";
}

}  // namespace
}  // namespace ct::perception
