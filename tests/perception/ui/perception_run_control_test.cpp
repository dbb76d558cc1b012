// What the run control of both perception windows does on its own, without any widget:
// the charts as the window is made, the population chart following DistPop, End, the log
// line, the settings as the radio items stand, how a whole job is run from its slices with
// the pauses they ask for, the window's events through the one entry point, which takes
// none while a job begun by Start runs in slices, and the lesson's Step, Hold, Continue and
// pace beside the window.
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "common/ui/colours.h"
#include "common/ui/transitions.h"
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

  LessonActions lessonActions() const override { return {}; }

  void SetUpJob() override { calls.push_back("start"); }
  JobProgress RunSlice(SliceLimit limit) override {
    calls.push_back(std::string(limit.periods == kAllPeriods ? "advance all" : "advance some") +
                    (limit.toStepEnd ? " to the step's end" : ""));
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
  job.handle(Click("DistPop"));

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

TEST_F(PerceptionRunControlTest, EachJobsEndLineGoesBelowTheEarlierOnes) {
  job.script = {{true, {}}, {true, {}}};
  job.handle(Click("BitBtn1"));
  job.handle(Click("BitBtn1"));
  EXPECT_EQ(window.lines, (std::vector<std::string>{"Normal End of Job", "Normal End of Job"}));
}

TEST_F(PerceptionRunControlTest, EndClosesTheWindow) {
  job.handle(Click("BitBtn2"));
  EXPECT_EQ(window.closed, 1);
}

// Start runs the whole job inside its handler: slice after slice, each pause the job asks
// for made before the next slice, until the job reports its end.
TEST_F(PerceptionRunControlTest, StartRunsTheSlicesWithTheirPausesUntilTheEnd) {
  const PauseSteps pauseSteps{3, 1, 7};
  job.script = {{false, pauseSteps}, {false, {}}, {false, pauseSteps}, {true, {}}};
  pause.onPause = [this](const PauseSteps&) { job.calls.push_back("pause"); };
  job.handle(Click("BitBtn1"));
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

// A page advances the job itself, a slice per Advance event; until its last slice the window
// takes no click and no Enter, and a slice with no job in progress is not taken: the job
// stands ended, and nothing runs.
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

  sliced.handle(Advance(5));
  EXPECT_FALSE(sliced.jobProgress().ended);
  EXPECT_TRUE(window.lines.empty());
  sliced.handle(Advance(5));
  EXPECT_TRUE(sliced.jobProgress().ended);
  EXPECT_EQ(sliced.state(), PerceptionState::Idle);
  EXPECT_EQ(window.lines, (std::vector<std::string>{"Normal End of Job"}));
  sliced.handle(Advance(5));
  EXPECT_TRUE(sliced.jobProgress().ended);
  EXPECT_EQ(sliced.calls.size(), 3u) << "no slice without a job";
  EXPECT_EQ(window.lines.size(), 1u);

  sliced.handle(Click("DistPop"));
  EXPECT_NE(sliced.canvas("GraphPop")->image(), population) << "idle again: DistPop acts";
  sliced.handle(EnterKey("Memo1"));
  EXPECT_EQ(window.closed, 0) << "Enter in the log is a new line";
  sliced.handle(EnterKey("DistPop"));
  EXPECT_EQ(window.closed, 1) << "Enter on a radio group presses End";
}

// At a teaching pace Start only begins the job, even on the desktop: each slice goes to the end
// of its step (a period of Tamsel1, a run of Tamsel2) and is followed by the pace's wait by
// the clock instead of the counted pause, so that the window can take a Hold meanwhile.
TEST_F(PerceptionRunControlTest, AtATeachingPaceEachStepWaitsThePaceByTheClock) {
  job.handle(PacePicked(3000));
  EXPECT_EQ(job.pace(), 3000);
  job.script = {{false, {3, 1, 7}, 0, true}, {true, {}, 0, true}};
  job.handle(Click("BitBtn1"));
  EXPECT_EQ(job.calls, (std::vector<std::string>{"start"}));
  EXPECT_TRUE(job.jobToAdvance());
  job.handle(Advance(kAllPeriods));
  EXPECT_EQ(job.calls.back(), "advance all to the step's end");
  EXPECT_TRUE(job.jobProgress().pause.empty()) << "no counted pause at a teaching pace";
  EXPECT_EQ(job.jobProgress().pacedWait, 3000);
  EXPECT_TRUE(pause.pauses.empty());
  job.handle(HoldPressed());
  EXPECT_EQ(job.state(), PerceptionState::Held);
  EXPECT_FALSE(job.jobToAdvance());
  EXPECT_TRUE(job.jobInProgress());
  job.handle(Advance(kAllPeriods));
  EXPECT_EQ(job.calls.size(), 2u) << "a held job takes no slice";
  job.handle(PacePicked(0));
  job.handle(ContinuePressed());
  EXPECT_EQ(job.state(), PerceptionState::Idle) << "at its own pace again, the rest runs whole";
  EXPECT_EQ(window.lines, (std::vector<std::string>{"Normal End of Job"}));
}

// A Step with no job begins one as Start does and holds it where its first step ends; a Step
// from the held job runs one more step; the job's last step ends it with its end line.
TEST_F(PerceptionRunControlTest, AStepRunsOneStepAndHolds) {
  job.script = {{false, {}, 0, false}, {false, {3, 1, 7}, 0, true}, {true, {}, 0, true}};
  job.handle(StepPressed());
  EXPECT_EQ(job.state(), PerceptionState::Stepping);
  EXPECT_EQ(job.calls, (std::vector<std::string>{"start"})) << "a step is never run whole";
  job.handle(Advance(kAllPeriods));
  EXPECT_EQ(job.state(), PerceptionState::Stepping) << "the step has not ended";
  job.handle(Advance(kAllPeriods));
  EXPECT_EQ(job.state(), PerceptionState::Held);
  EXPECT_EQ(job.calls, (std::vector<std::string>{"start", "advance all to the step's end",
                                                 "advance all to the step's end"}));
  job.handle(Click("BitBtn1"));
  job.handle(Click("BitBtn2"));
  EXPECT_EQ(window.closed, 0) << "a held job is a job in progress: the window takes no click";
  job.handle(StepPressed());
  job.handle(Advance(kAllPeriods));
  EXPECT_EQ(job.state(), PerceptionState::Idle);
  EXPECT_EQ(window.lines, (std::vector<std::string>{"Normal End of Job"}));
}

// Every state, as a page's job and a lesson's controls reach it, met by every event: the
// state that follows is the one the transitions table gives for how the slice left the job,
// and an event the state does not take changes nothing at all.
struct WalkedState {
  const char* name;
  std::vector<JobProgress> script;  // what the job's slices report, in turn
  std::vector<WindowEvent> reach;   // the events that reach the state
};

constexpr JobProgress kGoingOn{false, {}, 0, false};
constexpr JobProgress kStepEnded{false, {}, 0, true};
constexpr JobProgress kEnded{true, {}, 0, true};

const WalkedState kWalkedStates[] = {
    {"Idle", {}, {}},
    {"IdleAfterAJob", {kEnded}, {Click("BitBtn1"), Advance(5)}},
    {"RunningBeforeItsLastSlice", {kGoingOn, kGoingOn}, {Click("BitBtn1"), Advance(5)}},
    {"RunningAtItsLastSlice", {kGoingOn, kEnded}, {Click("BitBtn1"), Advance(5)}},
    {"SteppingBeforeTheStepsEnd", {kGoingOn, kStepEnded}, {Click("BitBtn1"), StepPressed()}},
    {"SteppingAtTheStepsEnd", {kStepEnded}, {StepPressed()}},
    {"SteppingAtTheJobsEnd", {kEnded}, {StepPressed()}},
    {"HeldByHold", {kGoingOn}, {Click("BitBtn1"), HoldPressed()}},
    {"HeldAfterAStep", {kStepEnded, kGoingOn}, {StepPressed(), Advance(5)}},
};

struct WalkedEvent {
  const char* name;
  WindowEvent event;
};

const WalkedEvent kWalkedEvents[] = {
    {"Start", Click("BitBtn1")},       {"End", Click("BitBtn2")},
    {"DistributionPick", Click("DistPop")}, {"RatePick", Click("OutRate")},
    {"Slice", Advance(5)},             {"Tick", Tick("Timer1")},
    {"Step", StepPressed()},           {"Hold", HoldPressed()},
    {"Continue", ContinuePressed()},   {"Pace", PacePicked(3000)},
};

void PrintTo(const WalkedState& state, std::ostream* out) {
  *out << state.name;
}
void PrintTo(const WalkedEvent& event, std::ostream* out) {
  *out << event.name;
}

class TransitionsWalk : public ::testing::TestWithParam<std::tuple<WalkedState, WalkedEvent>> {
 protected:
  FakeWindow window{Tamsel2Layout()};
  RecordingPause pause;
  BlockTextRasterizer text;
  ScriptedJob job{window, pause, &text, JobPacing::SlicedByFrontEnd};
};

TEST_P(TransitionsWalk, LeadsWhereTheTransitionsTableSays) {
  const auto& [walked, walkedEvent] = GetParam();
  job.FormCreate();
  job.script = walked.script;
  job.script.push_back(kGoingOn);  // a slice the walked event may run
  for (const WindowEvent& event : walked.reach)
    job.handle(event);
  const PerceptionState before = job.state();
  const std::size_t logBefore = window.log.size();
  const std::size_t callsBefore = job.calls.size();
  const std::size_t linesBefore = window.lines.size();
  job.handle(walkedEvent.event);

  if (!Takes(kPerceptionTransitions, before, walkedEvent.event)) {
    EXPECT_EQ(job.state(), before);
    EXPECT_EQ(window.log.size(), logBefore) << "an event not taken shows nothing";
    EXPECT_EQ(job.calls.size(), callsBefore) << "and runs nothing of the job";
    EXPECT_EQ(window.closed, 0);
    return;
  }
  const PerceptionTransition* row =
      Chosen(kPerceptionTransitions, before, walkedEvent.event, [this](PerceptionGuard guard) {
        switch (guard) {
          case PerceptionGuard::Always:
            return true;
          case PerceptionGuard::JobEnded:
            return job.jobProgress().ended;
          case PerceptionGuard::StepEnded:
            return job.jobProgress().stepEnded;
        }
        return false;
      });
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(job.state(), row->to.value_or(before));
  EXPECT_EQ(window.lines.size(), linesBefore + (row->endsJob ? 1u : 0u));
  EXPECT_EQ(job.jobProgress().ended, job.state() == PerceptionState::Idle);
  EXPECT_EQ(window.closed, walkedEvent.event == Click("BitBtn2") ? 1 : 0);
  // Only a Start, or a Step with no job in progress, begins one.
  const bool begins = before == PerceptionState::Idle &&
                      (walkedEvent.event == Click("BitBtn1") || walkedEvent.event == StepPressed());
  EXPECT_EQ(job.calls.size() > callsBefore && job.calls[callsBefore] == "start", begins);
}

INSTANTIATE_TEST_SUITE_P(
    StatesAndEvents, TransitionsWalk,
    ::testing::Combine(::testing::ValuesIn(kWalkedStates), ::testing::ValuesIn(kWalkedEvents)),
    [](const ::testing::TestParamInfo<std::tuple<WalkedState, WalkedEvent>>& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace ct::perception
