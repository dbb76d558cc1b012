// What the run control of both perception windows does on its own, without any widget:
// the charts as the window is made, the population chart following DistPop, End, the log
// line, the settings as the radio items stand, how a whole job is run from its slices with
// the pauses they ask for, and the window's events through the one entry point, which takes
// none while a job begun by Start runs in slices.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ui/colours.h"
#include "common/ui/window_event.h"
#include "perception/ui/chart_sizes.h"
#include "perception/ui/perception_charts.h"
#include "perception/ui/perception_layout.h"
#include "perception/ui/perception_run_control.h"
#include "tests/support/block_text_rasterizer.h"
#include "tests/support/fake_window.h"

namespace ct::perception {
namespace {

using ct::testing::BlockTextRasterizer;
using ct::testing::FakeWindow;
using ct::testing::RecordingPause;

// A job that hands out slices from a script, for checking how they are run.
class ScriptedJob final : public PerceptionRunControl {
 public:
  ScriptedJob(WindowPort& window, Pause& pause, TextRasterizer* text,
              JobPacing pacing = JobPacing::WholeInStart)
      : PerceptionRunControl(Tamsel2Layout(), window, pause, text, std::nullopt, pacing) {}

  void SetUpJob() override { calls.push_back("start"); }
  JobProgress RunSlice(std::int64_t periods) override {
    calls.push_back(periods == kAllPeriods ? "advance all" : "advance some");
    const JobProgress next = script.at(step++);
    return next;
  }

  std::vector<JobProgress> script;
  std::size_t step = 0;
  std::vector<std::string> calls;
};

class PerceptionRunControlTest : public ::testing::Test {
 protected:
  PerceptionRunControlTest() { job.FormCreate(); }

  // What the charts draw on fresh canvases of the boxes' size.
  PerceptionCharts Reference() {
    PerceptionCharts charts(&text);
    charts.setWindowSize(733, 658);
    return charts;
  }

  FakeWindow window{Tamsel2Layout()};
  RecordingPause pause;
  BlockTextRasterizer text;
  ScriptedJob job{window, pause, &text};
};

TEST_F(PerceptionRunControlTest, CreationDrawsTheBellPopulationAndEmptyCharts) {
  PerceptionCharts expected = Reference();
  expected.DrawGraphPop(PopulationDistribution::Bell, PopulationDistribution::Bell);
  expected.ClearGraphPerception();
  expected.ClearGraphProcess();
  EXPECT_EQ(job.canvas("GraphPop")->image(), expected.GraphPop().image());
  EXPECT_EQ(job.canvas("GraphPerception")->image(), expected.GraphPerception().image());
  EXPECT_EQ(job.canvas("GraphProcess")->image(), expected.GraphProcess().image());
  EXPECT_EQ(job.canvas("GraphPop")->width(), kGraphPopWidth);
  EXPECT_EQ(job.canvas("GraphPerception")->width(), kGraphPerceptionWidth);
  EXPECT_EQ(job.canvas("GraphProcess")->width(), kGraphProcessWidth);
  EXPECT_EQ(job.canvas("Memo1"), nullptr);
}

TEST_F(PerceptionRunControlTest, PickingSkewRedrawsOnlyThePopulationChartTitledSkew) {
  const Image perceptionBefore = job.canvas("GraphPerception")->image();
  window.log.clear();
  window.select("DistPop", 1);
  job.DistPopClick();

  PerceptionCharts expected = Reference();
  expected.DrawGraphPop(PopulationDistribution::Bell, PopulationDistribution::Bell);
  expected.DrawGraphPop(PopulationDistribution::Skew, PopulationDistribution::Skew);
  EXPECT_EQ(job.canvas("GraphPop")->image(), expected.GraphPop().image());
  const int skewHeights[] = {75, 105, 60, 30, 15, 9, 6};
  for (int n = 1; n <= 7; ++n) {
    const int x = 20 * n + 15;
    EXPECT_EQ(job.canvas("GraphPop")->pixel(x, 180 - skewHeights[n - 1]), clNavy) << n;
    EXPECT_EQ(job.canvas("GraphPop")->pixel(x, 179 - skewHeights[n - 1]), clWindow) << n;
  }
  EXPECT_EQ(job.canvas("GraphPerception")->image(), perceptionBefore);
  EXPECT_EQ(window.log, (std::vector<std::string>{"repaint GraphPop"})) << "shown at once";
  EXPECT_TRUE(job.calls.empty()) << "no job started";
}

TEST_F(PerceptionRunControlTest, SettingsAreWhatTheRadioItemsStandFor) {
  EXPECT_EQ(job.settings(), (PerceptionSettings{0.1, PopulationDistribution::Bell}));
  window.select("OutRate", 3);
  window.select("DistPop", 2);
  EXPECT_EQ(job.settings(), (PerceptionSettings{0.4, PopulationDistribution::Bimodal}));
  window.select("OutRate", 0);
  EXPECT_EQ(job.settings().outgroupRate, 0.05);
}

TEST_F(PerceptionRunControlTest, EndOfJobAppendsItsLineBelowTheEarlierOnes) {
  job.EndOfJob();
  job.EndOfJob();
  EXPECT_EQ(window.lines, (std::vector<std::string>{"Normal End of Job", "Normal End of Job"}));
}

TEST_F(PerceptionRunControlTest, EndClosesTheWindow) {
  job.BitBtn2Click();
  EXPECT_EQ(window.closed, 1);
}

// Start runs the whole job inside its handler: slice after slice, each pause the job asks
// for made before the next slice, until the job reports its end.
TEST_F(PerceptionRunControlTest, StartRunsTheSlicesWithTheirPausesUntilTheEnd) {
  const PauseSteps pauseSteps{3, 1, 7};
  job.script = {{false, pauseSteps}, {false, {}}, {false, pauseSteps}, {true, {}}};
  pause.onPause = [this](const PauseSteps&) { job.calls.push_back("pause"); };
  job.BitBtn1Click();
  EXPECT_EQ(job.calls, (std::vector<std::string>{"start", "advance all", "pause", "advance all",
                                                 "advance all", "pause", "advance all"}));
  EXPECT_EQ(pause.pauses, (std::vector<PauseSteps>{pauseSteps, pauseSteps}));
}

TEST_F(PerceptionRunControlTest, StartThroughTheEntryPointRunsTheWholeJobAndEndsIdle) {
  job.script = {{false, {}}, {true, {}}};
  job.handle(Click("BitBtn1"));
  EXPECT_EQ(job.calls, (std::vector<std::string>{"start", "advance all", "advance all"}));
  EXPECT_EQ(job.state(), PerceptionState::Idle);
  EXPECT_EQ(window.lines, (std::vector<std::string>{"Normal End of Job"}));
}

// A page advances the job itself; until its last slice the window takes no click and no
// Enter, and a slice with no job in progress ends at once without running anything.
TEST_F(PerceptionRunControlTest, ASlicedJobTakesNoInputUntilItsLastSlice) {
  ScriptedJob sliced{window, pause, &text, JobPacing::SlicedByFrontEnd};
  sliced.FormCreate();
  sliced.script = {{false, {}}, {true, {}}};
  sliced.handle(Click("BitBtn1"));
  EXPECT_EQ(sliced.calls, (std::vector<std::string>{"start"}));
  EXPECT_EQ(sliced.state(), PerceptionState::Running);
  const Image population = sliced.canvas("GraphPop")->image();
  window.select("DistPop", 2);
  sliced.handle(Click("DistPop"));
  sliced.handle(Click("BitBtn1"));
  sliced.handle(Click("BitBtn2"));
  sliced.handle(EnterKey("Edit1"));
  EXPECT_EQ(sliced.canvas("GraphPop")->image(), population);
  EXPECT_EQ(sliced.calls, (std::vector<std::string>{"start"}));
  EXPECT_EQ(window.closed, 0);

  EXPECT_FALSE(sliced.AdvanceJob(5).ended);
  EXPECT_TRUE(window.lines.empty());
  EXPECT_TRUE(sliced.AdvanceJob(5).ended);
  EXPECT_EQ(sliced.state(), PerceptionState::Idle);
  EXPECT_EQ(window.lines, (std::vector<std::string>{"Normal End of Job"}));
  EXPECT_TRUE(sliced.AdvanceJob(5).ended);
  EXPECT_EQ(sliced.calls.size(), 3u) << "no slice without a job";
  EXPECT_EQ(window.lines.size(), 1u);

  sliced.handle(Click("DistPop"));
  EXPECT_NE(sliced.canvas("GraphPop")->image(), population) << "idle again: DistPop acts";
  sliced.handle(EnterKey("Memo1"));
  EXPECT_EQ(window.closed, 0) << "Enter in the log is a new line";
  sliced.handle(EnterKey("DistPop"));
  EXPECT_EQ(window.closed, 1) << "Enter on a radio group presses End";
}

}  // namespace
}  // namespace ct::perception
