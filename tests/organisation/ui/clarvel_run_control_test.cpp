// Clarvel's run control without any widget: the states and transitions of Start, Stop, Go,
// End and the timer, the speed pause, the job log and the counters, what a period shows at
// once, the charts as a job leaves them, the settings read at Start and the shape acting
// at once.
#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "common/rounding.h"
#include "common/ui/canvas.h"
#include "common/ui/colours.h"
#include "common/ui/image.h"
#include "common/ui/transitions.h"
#include "common/ui/window_event.h"
#include "organisation/model/clarvel_job.h"
#include "organisation/ui/clarvel_layout.h"
#include "organisation/ui/clarvel_run_control.h"
#include "organisation/ui/organisation_charts.h"
#include "tests/organisation/ui/chart_pixels.h"
#include "tests/support/block_text_rasterizer.h"
#include "tests/support/fake_window.h"

namespace {

using namespace ct::organisation;
using namespace ct::organisation::testing;
using ct::testing::BlockTextRasterizer;
using ct::testing::FakeTimer;
using ct::testing::FakeWindow;
using ct::testing::RecordingPause;

// The fixture's run control and the jobs the tests run straight on the model use this same seed,
// so their period counts and scores can be compared. Another seed would give another job, and
// literals such as the expected "1424" would no longer hold.
constexpr std::uint64_t kSeed = 2024;
// Bounds the tick loops below, so that a job that makes no progress ends in a failed assertion and
// not in an endless loop.
constexpr int kMaxPeriods = 1000;

// The window as created, with a seeded run control.
class ClarvelRunControlTest : public ::testing::Test {
 public:
  // Runs once the members below are built, so each test begins in the state after creation, with
  // the timer calls of creation already recorded.
  ClarvelRunControlTest() { control.FormCreate(); }

  // One tick of the timer; a stopped timer gives none, and the run control takes none.
  void Tick() { control.handle(ct::Tick("Timer1")); }
  // Ticks until the job has run at least the given number of periods.
  ::testing::AssertionResult RunToPeriod(int periodNo) {
    // Sends no tick when the period is already reached. If the timer is off the ticks change
    // nothing, so the loop uses up its bound and the failure reports the period the job is stuck
    // at.
    for (int tick = 0; tick < kMaxPeriods && control.model().PeriodNo < periodNo; ++tick)
      Tick();
    // Looks at the period and not at the loop count, so a target reached by the last permitted
    // tick still counts as success.
    if (control.model().PeriodNo >= periodNo) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "still at period " << control.model().PeriodNo;
  }
  // Ticks while the timer is on.
  ::testing::AssertionResult RunWhileTimerOn() {
    // A period switches the timer off and on again within one tick. The condition is read between
    // ticks, so it sees only how the period left the timer.
    for (int tick = 0; tick < kMaxPeriods && timer.enabled; ++tick)
      Tick();
    if (!timer.enabled) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "timer still on at period " << control.model().PeriodNo;
  }
  // Counts whole lines equal to the text in the job log. That is window.lines, not window.log,
  // where the repaints are recorded.
  long long LogLines(const std::string& line) const {
    return std::count(window.lines.begin(), window.lines.end(), line);
  }

  FakeWindow window{ClarvelLayout()};
  FakeTimer timer;
  RecordingPause pause;
  BlockTextRasterizer text;
  // Declared last because it is handed the four fakes above: members are built in the order of
  // declaration and destroyed in reverse, so the fakes exist before the run control and outlast
  // it.
  ClarvelRunControl control{window, timer, pause, &text, kSeed};
};

// Running one period first matters: a Stop at period 0 leads to StoppedBeforeAPeriod with Go
// disabled, a Stop at period 1 to Stopped with Go enabled. A failed assertion leaves only this
// function, so a test must look at HasFatalFailure before it goes on.
void StartAndStopAfterAPeriod(ClarvelRunControlTest& t) {
  t.control.handle(ct::Click("BitBtn1"));
  ASSERT_TRUE(t.RunToPeriod(1));
  t.control.handle(ct::Click("StopButton"));
}

void RunToCompletion(ClarvelRunControlTest& t) {
  // Position 100 gives (100 - 100) = 0 countdowns, so no period of the job pauses.
  t.window.slide("ScrollBar1", 100);
  t.control.handle(ct::Click("BitBtn1"));
  ASSERT_TRUE(t.RunWhileTimerOn());
  // A timer that is off could also mean a stopped job; the status text tells completion apart from
  // that.
  ASSERT_EQ(t.window.text("Edit3"), "completed");
}

// The run control's states: how each is reached, the state it is, and the timer, the four
// buttons and the status text it shows. Stop is enabled in every state.
struct RunControlState {
  const char* name;
  // A plain function pointer, which lambdas without captures convert to. Each row is run on a new
  // fixture, so the function must take the whole path from creation.
  void (*reach)(ClarvelRunControlTest&);
  // Compared in its own right because some states look alike: Running and Stepping show the same
  // timer, buttons and status, and so do Resumed and SteppingAfterGo.
  ClarvelState state;
  bool timer;
  bool startEnabled;
  bool endEnabled;
  // Tells jobs begun by Start from jobs that had been stopped after a period: the latter keep Go
  // enabled while they run and after they complete.
  bool goEnabled;
  const char* status;
};

const RunControlState kRunControlStates[] = {
    {"IdleAfterCreation", [](ClarvelRunControlTest&) {}, ClarvelState::Idle, false, true, true,
     false, ""},
    {"RunningBegunByStart",
     [](ClarvelRunControlTest& t) { t.control.handle(ct::Click("BitBtn1")); },
     ClarvelState::Running, true, false, false, false, "simulating"},
    {"StoppedAfterAPeriod", StartAndStopAfterAPeriod, ClarvelState::Stopped, false, true, true,
     true, "stop"},
    {"RunningResumedByGo",
     [](ClarvelRunControlTest& t) {
       // The period has to come before Go. Without it the Stop would leave Go disabled and the
       // click would not be taken.
       StartAndStopAfterAPeriod(t);
       t.control.handle(ct::Click("GoButton"));
     },
     ClarvelState::Resumed, true, false, false, true, "simulating"},
    {"GoAgainWhileResumedChangesNothing",
     [](ClarvelRunControlTest& t) {
       StartAndStopAfterAPeriod(t);
       t.control.handle(ct::Click("GoButton"));
       // Without this the text left by the first Go would meet the expected status even if the
       // second Go did nothing.
       t.window.texts["Edit3"].clear();
       t.control.handle(ct::Click("GoButton"));  // sets the status again
     },
     ClarvelState::Resumed, true, false, false, true, "simulating"},
    {"CompletedJobBegunByStart", RunToCompletion, ClarvelState::Completed, false, true, true, false,
     "completed"},
    {"CompletedJobResumedByGoKeepsGo",
     [](ClarvelRunControlTest& t) {
       // Takes the path through Stop and Go to completion, which ends in CompletedAfterGo with Go
       // enabled. RunToCompletion goes there without a Stop and ends in Completed with Go
       // disabled.
       t.window.slide("ScrollBar1", 100);
       StartAndStopAfterAPeriod(t);
       t.control.handle(ct::Click("GoButton"));
       ASSERT_TRUE(t.RunWhileTimerOn());
     },
     ClarvelState::CompletedAfterGo, false, true, true, true, "completed"},
    {"StopBeforeAnyJob",
     [](ClarvelRunControlTest& t) { t.control.handle(ct::Click("StopButton")); },
     ClarvelState::StoppedBeforeAPeriod, false, true, true, false, "stop"},
    {"StopBeforeTheFirstTick",
     [](ClarvelRunControlTest& t) {
       t.control.handle(ct::Click("BitBtn1"));
       t.control.handle(ct::Click("StopButton"));  // no tick in between: period 0
     },
     ClarvelState::StoppedBeforeAPeriod, false, true, true, false, "stop"},
    {"StopAfterCompletion",
     [](ClarvelRunControlTest& t) {
       // The finished job has run periods, so a Stop after it gives Stopped and enables Go, which
       // Completed had disabled.
       RunToCompletion(t);
       t.control.handle(ct::Click("StopButton"));
     },
     ClarvelState::Stopped, false, true, true, true, "stop"},
    {"StepFromIdleRunsAsStartDoes",
     [](ClarvelRunControlTest& t) { t.control.handle(ct::StepPressed()); },
     ClarvelState::Stepping, true, false, false, false, "simulating"},
    {"StepHoldsAfterItsPeriodAsStopDoes",
     [](ClarvelRunControlTest& t) {
       // The press begins the job and starts the timer but runs no period itself. The tick that
       // follows runs the period and then holds.
       t.control.handle(ct::StepPressed());
       t.Tick();
     },
     ClarvelState::Stopped, false, true, true, true, "stop"},
    {"StepWhenStoppedKeepsGo",
     [](ClarvelRunControlTest& t) {
       StartAndStopAfterAPeriod(t);
       t.control.handle(ct::StepPressed());
     },
     ClarvelState::SteppingAfterGo, true, false, false, true, "simulating"},
};

// Googletest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the type. Failures then print the row's name and not the bytes of the struct.
void PrintTo(const RunControlState& state, std::ostream* out) {
  *out << state.name;
}

class RunControlStates : public ClarvelRunControlTest,
                         public ::testing::WithParamInterface<RunControlState> {};

TEST_P(RunControlStates, StateShowsTimerButtonsAndStatus) {
  const RunControlState& state = GetParam();
  state.reach(*this);
  // An assertion that failed in the reach function returned only from that function. Without this
  // check the expectations would run on a state that was not reached.
  if (HasFatalFailure()) return;
  EXPECT_EQ(control.state(), state.state);
  EXPECT_EQ(timer.enabled, state.timer);
  EXPECT_EQ(window.isEnabled("BitBtn1"), state.startEnabled);
  EXPECT_EQ(window.isEnabled("BitBtn2"), state.endEnabled);
  EXPECT_TRUE(window.isEnabled("StopButton"));
  EXPECT_EQ(window.isEnabled("GoButton"), state.goEnabled);
  EXPECT_EQ(window.text("Edit3"), state.status);
}

INSTANTIATE_TEST_SUITE_P(States, RunControlStates, ::testing::ValuesIn(kRunControlStates),
                         [](const ::testing::TestParamInfo<RunControlState>& info) {
                           // Becomes part of the test's name, so the names in the table must be
                           // unique and hold only letters, digits and underscores.
                           return info.param.name;
                         });

// The one entry point the front ends call: a click reaches the handler named after its
// control only where the state enables the control, a tick only while the timer runs, and
// Enter presses the button the focus gives it.
struct EntryCase {
  const char* name;
  void (*reach)(ClarvelRunControlTest&);
  ct::WindowEvent event;
  // For an event the state refuses, this and the two counts below repeat what the reach function
  // left behind, so a handler that ran by mistake shows up.
  ClarvelState after;
  int starts;   // "Start of Job" lines
  int periods;  // the job's periods so far
  // Compared with a count of 0 or 1, so closing the window twice fails as well.
  bool closed;
};

// Leaves the job at period 0, since no tick is sent. That is why a Stop straight after it is
// expected to give StoppedBeforeAPeriod.
void Started(ClarvelRunControlTest& t) {
  t.control.handle(ct::Click("BitBtn1"));
}

const EntryCase kEntryCases[] = {
    {"StartWhenIdle", [](ClarvelRunControlTest&) {}, ct::Click("BitBtn1"), ClarvelState::Running, 1,
     0, false},
    {"StartWhileRunningIsDisabled", Started, ct::Click("BitBtn1"), ClarvelState::Running, 1, 0,
     false},
    {"TickWhileRunning", Started, ct::Tick("Timer1"), ClarvelState::Running, 1, 1, false},
    {"TickWhileStoppedNeverComes", StartAndStopAfterAPeriod, ct::Tick("Timer1"),
     ClarvelState::Stopped, 1, 1, false},
    {"StopWhileRunning", Started, ct::Click("StopButton"), ClarvelState::StoppedBeforeAPeriod, 1, 0,
     false},
    {"GoWhenIdleIsDisabled", [](ClarvelRunControlTest&) {}, ct::Click("GoButton"),
     ClarvelState::Idle, 0, 0, false},
    {"GoWhenStopped", StartAndStopAfterAPeriod, ct::Click("GoButton"), ClarvelState::Resumed, 1, 1,
     false},
    {"EndWhileRunningIsDisabled", Started, ct::Click("BitBtn2"), ClarvelState::Running, 1, 0,
     false},
    {"EndWhenIdle", [](ClarvelRunControlTest&) {}, ct::Click("BitBtn2"), ClarvelState::Idle, 0, 0,
     true},
    {"AClickWithoutAHandler", [](ClarvelRunControlTest&) {}, ct::Click("Discrimination"),
     ClarvelState::Idle, 0, 0, false},
    {"EnterOnAnEditPressesEnd", [](ClarvelRunControlTest&) {}, ct::EnterKey("Edit1"),
     ClarvelState::Idle, 0, 0, true},
    {"EnterOnStartPressesStart", [](ClarvelRunControlTest&) {}, ct::EnterKey("BitBtn1"),
     ClarvelState::Running, 1, 0, false},
    {"EnterOnARadioGroupWhileEndIsDisabled", Started, ct::EnterKey("OrgForm"),
     ClarvelState::Running, 1, 0, false},
    {"EnterInTheLogPressesNothing", [](ClarvelRunControlTest&) {}, ct::EnterKey("Memo1"),
     ClarvelState::Idle, 0, 0, false},
};

void PrintTo(const EntryCase& c, std::ostream* out) {
  *out << c.name;
}

class EntryPoint : public ClarvelRunControlTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryPoint, HandsEachEventToItsHandlerWhereTheStateTakesIt) {
  const EntryCase& c = GetParam();
  c.reach(*this);
  if (HasFatalFailure()) return;
  control.handle(c.event);
  EXPECT_EQ(control.state(), c.after);
  // Tells going on from beginning anew: Go on a stopped job must leave one start line, where a
  // second Start would leave two.
  EXPECT_EQ(LogLines("Start of Job"), c.starts);
  EXPECT_EQ(control.model().PeriodNo, c.periods);
  EXPECT_EQ(window.closed, c.closed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Events, EntryPoint, ::testing::ValuesIn(kEntryCases),
                         [](const ::testing::TestParamInfo<EntryCase>& info) {
                           return info.param.name;
                         });

// Every state, reached as a user reaches it, met by every event a window can hand over: the
// state that follows is the one the transitions table gives for what the job then holds, and
// an event the state does not take changes nothing at all.
struct WalkedState {
  // Holds no expected values, unlike the tables above: the walk takes its expectations from the
  // transitions table and the state's look.
  const char* name;
  void (*reach)(ClarvelRunControlTest&);
};

void PrintTo(const WalkedState& state, std::ostream* out) {
  *out << state.name;
}

// The periods of the window's seeded job with the settings as laid out: the model's own job.
int PeriodsOfTheSeededJob() {
  auto job = std::make_unique<Organisation>();
  ct::RandomSource source(kSeed);
  RunClarvelJob(*job, OrganisationSettings{}, source);
  return job->PeriodNo;
}

const WalkedState kWalkedStates[] = {
    {"Idle", [](ClarvelRunControlTest&) {}},
    {"Running", Started},
    {"RunningAPeriodBeforeCompletion",
     [](ClarvelRunControlTest& t) {
       // Static, so the whole job is computed once, the first time this row is reached, and not
       // again for each event the row is paired with.
       static const int periods = PeriodsOfTheSeededJob();
       t.window.slide("ScrollBar1", 100);
       Started(t);
       // Stops one period short so that the next Tick is the one that completes the job. Were the
       // job 30 periods long, this would run 29 and leave the 30th to the event under test.
       ASSERT_TRUE(t.RunToPeriod(periods - 1));
       // Makes sure the row still stands before completion; otherwise the Tick would not show the
       // change from unfinished to finished.
       ASSERT_FALSE(t.control.model().Finished);
     }},
    {"Resumed",
     [](ClarvelRunControlTest& t) {
       StartAndStopAfterAPeriod(t);
       t.control.handle(ct::Click("GoButton"));
     }},
    {"ResumedAfterCompletion",
     [](ClarvelRunControlTest& t) {
       RunToCompletion(t);
       // Completed disables Go, so the Stop is needed to enable it again. The job resumed here is
       // already finished, and its next period ends it a second time.
       t.control.handle(ct::Click("StopButton"));
       t.control.handle(ct::Click("GoButton"));
     }},
    {"StoppedBeforeAPeriod",
     [](ClarvelRunControlTest& t) {
       Started(t);
       t.control.handle(ct::Click("StopButton"));
     }},
    {"Stopped", StartAndStopAfterAPeriod},
    {"Completed", RunToCompletion},
    {"CompletedAfterGo",
     [](ClarvelRunControlTest& t) {
       t.window.slide("ScrollBar1", 100);
       StartAndStopAfterAPeriod(t);
       t.control.handle(ct::Click("GoButton"));
       ASSERT_TRUE(t.RunWhileTimerOn());
     }},
    {"Stepping", [](ClarvelRunControlTest& t) { t.control.handle(ct::StepPressed()); }},
    {"SteppingAPeriodBeforeCompletion",
     [](ClarvelRunControlTest& t) {
       static const int periods = PeriodsOfTheSeededJob();
       t.window.slide("ScrollBar1", 100);
       Started(t);
       // The step's single period is then also the job's last, a case the plain Stepping row
       // cannot give because its job is at its first period.
       ASSERT_TRUE(t.RunToPeriod(periods - 1));
       t.control.handle(ct::StepPressed());
     }},
    {"SteppingAfterGo",
     [](ClarvelRunControlTest& t) {
       StartAndStopAfterAPeriod(t);
       t.control.handle(ct::StepPressed());
     }},
};

struct WalkedEvent {
  const char* name;
  ct::WindowEvent event;
};

const WalkedEvent kWalkedEvents[] = {
    {"Start", ct::Click("BitBtn1")},
    {"Stop", ct::Click("StopButton")},
    {"Go", ct::Click("GoButton")},
    {"End", ct::Click("BitBtn2")},
    {"ShapePick", ct::Click("OrgForm")},
    {"Tick", ct::Tick("Timer1")},
    {"BiasPick", ct::Click("Discrimination")},
    {"Slice", ct::Advance(10)},
    {"Step", ct::StepPressed()},
    {"Hold", ct::HoldPressed()},
    {"Continue", ct::ContinuePressed()},
    {"Pace", ct::PacePicked(2000)},
};

void PrintTo(const WalkedEvent& event, std::ostream* out) {
  *out << event.name;
}

// Pairs a state with an event, so one test body covers each combination of the two tables.
class TransitionsWalk : public ClarvelRunControlTest,
                        public ::testing::WithParamInterface<std::tuple<WalkedState, WalkedEvent>> {
};

TEST_P(TransitionsWalk, LeadsWhereTheTransitionsTableSays) {
  const auto& [walked, walkedEvent] = GetParam();
  walked.reach(*this);
  if (HasFatalFailure()) return;
  // These four values are taken after the state is reached, so that what is compared below comes
  // from the one event alone.
  const ClarvelState before = control.state();
  const std::size_t logBefore = window.log.size();
  const std::size_t timerCallsBefore = timer.calls.size();
  const long long endLinesBefore = LogLines("Normal End of Job");
  control.handle(walkedEvent.event);

  if (!ct::Takes(kClarvelTransitions, before, walkedEvent.event)) {
    EXPECT_EQ(control.state(), before);
    EXPECT_EQ(window.log.size(), logBefore) << "an event not taken shows nothing";
    // Compares the calls and not just whether the timer is on: an off followed by an on would
    // leave the timer as it was and still be a change.
    EXPECT_EQ(timer.calls.size(), timerCallsBefore);
    return;
  }
  // The guards as the job stands once the event's handler has run.
  const auto holds = [this](ClarvelGuard guard) {
    switch (guard) {
      case ClarvelGuard::Always:
        return true;
      case ClarvelGuard::JobHasRunAPeriod:
        // Decides where a Stop leads. Straight after Start the period is 0 and the guard fails;
        // after one tick 1 > 0 holds.
        return control.model().PeriodNo > 0;
      case ClarvelGuard::FirstStaffReplaced:
        // Stays true once the job has completed, so a job resumed after completion ends again at
        // its next tick.
        return control.model().Finished;
    }
    // The switch has no default, so a compiler can warn when a guard is added without a case. This
    // line is reached only by a value outside the cases.
    return false;
  };
  // Looks up the row by the state before the event but tests its guards on the job after it,
  // because a Tick may itself bring the first period or finish the job.
  const ClarvelTransition* row = ct::Chosen(kClarvelTransitions, before, walkedEvent.event, holds);
  // A null row would mean that the table takes the event but no guard holds. The assertion must be
  // fatal, as the row is dereferenced next.
  ASSERT_NE(row, nullptr);
  // A row without a target leaves the state as it was, which is what value_or stands for here.
  EXPECT_EQ(control.state(), row->to.value_or(before));
  // Compared as a difference because some states are reached through a completed job.
  // ResumedAfterCompletion already has one end line, and its Tick makes it two.
  EXPECT_EQ(LogLines("Normal End of Job"), endLinesBefore + (row->endsJob ? 1 : 0));
  // Only the part of the log added by the event: reaching the state has repainted the status too,
  // and searching the whole log would find those entries.
  const std::vector<std::string> shown(window.log.begin() + static_cast<long>(logBefore),
                                       window.log.end());
  const bool statusShown = std::find(shown.begin(), shown.end(), "repaint Edit3") != shown.end();
  // A row with a target must repaint the status even where the target equals the state before, and
  // a row without one must not.
  EXPECT_EQ(statusShown, row->to.has_value()) << "a state entered is shown anew, else nothing";
  // Looks up the state the run control is in now, so rows without a target are checked for an
  // unchanged look as well.
  const ClarvelStateLook& look = LookOf(control.state());
  EXPECT_EQ(timer.enabled, look.timer);
  EXPECT_EQ(window.isEnabled("BitBtn1"), look.start);
  EXPECT_EQ(window.isEnabled("GoButton"), look.go);
  EXPECT_EQ(window.text("Edit3"), look.status);
  EXPECT_EQ(window.closed, walkedEvent.event == ct::Click("BitBtn2") ? 1 : 0);
}

// Twelve states by twelve events make 144 tests, with names such as Idle_Start.
INSTANTIATE_TEST_SUITE_P(
    StatesAndEvents, TransitionsWalk,
    ::testing::Combine(::testing::ValuesIn(kWalkedStates), ::testing::ValuesIn(kWalkedEvents)),
    [](const ::testing::TestParamInfo<std::tuple<WalkedState, WalkedEvent>>& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// A Step runs one period of the job in hand, then stops as Stop does; where there is no job to
// go on with, it begins a new one as Start does (one more "Start of Job" line).
TEST_F(ClarvelRunControlTest, AStepRunsOnePeriodOfTheJobInHandThenStops) {
  control.handle(ct::StepPressed());
  EXPECT_EQ(LogLines("Start of Job"), 1);
  Tick();
  EXPECT_EQ(control.model().PeriodNo, 1);
  EXPECT_FALSE(timer.enabled);
  Tick();  // a stopped timer gives none
  EXPECT_EQ(control.model().PeriodNo, 1);
  // The job is held after period 1, so this press goes on with it: the count moves to 2 and the
  // log keeps its single start line.
  control.handle(ct::StepPressed());
  Tick();
  EXPECT_EQ(control.model().PeriodNo, 2) << "the same job goes on";
  EXPECT_EQ(LogLines("Start of Job"), 1);
  control.handle(ct::Click("GoButton"));
  EXPECT_EQ(control.state(), ClarvelState::Resumed);
  // Pressed while the timer is on, the step changes only how the next period ends: that tick runs
  // period 3 and then stops.
  control.handle(ct::StepPressed());
  Tick();
  EXPECT_EQ(control.state(), ClarvelState::Stopped) << "a running job stops after its next period";
  EXPECT_EQ(control.model().PeriodNo, 3);
}

TEST_F(ClarvelRunControlTest, AStepAfterCompletionBeginsANewJob) {
  RunToCompletion(*this);
  control.handle(ct::StepPressed());
  // One line comes from RunToCompletion and one from the step, which finds no job to go on with.
  // The period count therefore starts again, and the tick below gives 1.
  EXPECT_EQ(LogLines("Start of Job"), 2);
  Tick();
  EXPECT_EQ(control.model().PeriodNo, 1);
  EXPECT_EQ(window.text("Edit3"), "stop");
}

// A teaching pace is the timer's interval, with no speed pause; the program's own pace is the
// 50 ms interval and the speed bar's pause again. It acts in every state, during a job too.
TEST_F(ClarvelRunControlTest, APacePickedIsTheTimersIntervalWithoutTheSpeedPause) {
  control.handle(ct::Click("BitBtn1"));
  // Drops the calls made by creation and Start, so the exact comparison below also shows that the
  // pick does not switch the timer off or on.
  timer.calls.clear();
  control.handle(ct::PacePicked(3000));
  EXPECT_EQ(control.pace(), 3000);
  EXPECT_EQ(timer.calls, (std::vector<std::string>{"interval 3000"}));
  pause.pauses.clear();
  Tick();
  EXPECT_TRUE(pause.pauses.empty()) << "no speed pause at a teaching pace";
  EXPECT_EQ(control.state(), ClarvelState::Running);
  control.handle(ct::PacePicked(0));
  EXPECT_EQ(timer.calls.back(), "interval 50");
  Tick();
  ASSERT_EQ(pause.pauses.size(), 1u);
  // The bar has not been moved in this test, and 50 countdowns are what the rule (100 - position)
  // gives for position 50.
  EXPECT_EQ(pause.pauses[0], (ct::PauseSteps{50, 1000, 5000}));
}

TEST_F(ClarvelRunControlTest, APickedShapeReachesItsHandlerInEveryState) {
  control.handle(ct::Click("BitBtn1"));
  // The click carries only the control's name, so the pick must be set on the window before the
  // click is sent.
  window.select("OrgForm", 1);
  control.handle(ct::Click("OrgForm"));
  EXPECT_EQ(control.model().LevelSize, RectangleSizes);
  EXPECT_EQ(window.log.back(), "repaint OrgMap");
}

TEST_F(ClarvelRunControlTest, CreationSwitchesTheTimerOffAtFiftyMillisecondsAndDisablesGo) {
  EXPECT_EQ(timer.calls, (std::vector<std::string>{"off", "interval 50"}));
  EXPECT_FALSE(window.isEnabled("GoButton"));
  // The charts are drawn at creation, before any job has run.
  EXPECT_TRUE(BarAt(control.charts().OrgMap(), 1, 25, 225, ct::clTeal));
  EXPECT_TRUE(BarAt(control.charts().MFMap(), 1, 25, 125, ct::clBlue));
}

// A period switches the timer off first and on again last, after its pause, so the next
// tick comes a whole interval after the period and ticks never pile up.
TEST_F(ClarvelRunControlTest, APeriodRunsWithTheTimerOffAndPausesBeforeSwitchingItOn) {
  control.handle(ct::Click("BitBtn1"));
  // Start's own timer calls must go, or the list would not begin with the period's "off".
  timer.calls.clear();
  // Writes the pause into the timer's list, so that the order between the two fakes can be read
  // from one sequence.
  pause.onPause = [this](const ct::PauseSteps&) { timer.calls.push_back("pause"); };
  control.handle(ct::Tick("Timer1"));
  EXPECT_EQ(timer.calls, (std::vector<std::string>{"off", "pause", "on"}));
}

struct SpeedCase {
  int position;
  std::int64_t countdowns;  // 0: no pause
};

// The pause is (100 - position) x 1000 countdowns of 5000 steps, read at each period.
TEST_F(ClarvelRunControlTest, SpeedPauseFollowsTheScrollBarAtEachPeriod) {
  control.handle(ct::Click("BitBtn1"));
  // Position 100 comes before 75 so that the pause has to return after a period without one: (100
  // - 75) = 25 countdowns. The job must still be running through all five ticks, as a finished one
  // would take none and give no pause.
  const SpeedCase cases[] = {{50, 50}, {0, 100}, {99, 1}, {100, 0}, {75, 25}};
  for (const SpeedCase& c : cases) {
    SCOPED_TRACE(c.position);
    // Cleared for each position, so a size of one means one pause in this period.
    pause.pauses.clear();
    window.slide("ScrollBar1", c.position);
    control.handle(ct::Tick("Timer1"));
    if (c.countdowns == 0) {
      EXPECT_TRUE(pause.pauses.empty());
    } else {
      ASSERT_EQ(pause.pauses.size(), 1u);
      EXPECT_EQ(pause.pauses[0], (ct::PauseSteps{c.countdowns, 1000, 5000}));
    }
  }
}

TEST_F(ClarvelRunControlTest, AFullJobAtFullSpeedCompletesWithLogAndCounters) {
  RunToCompletion(*this);
  // A failed assertion in RunToCompletion returns only from that helper, so the test has to stop
  // here itself.
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_FALSE(timer.enabled);
  EXPECT_EQ(window.lines, (std::vector<std::string>{"Start of Job", "Normal End of Job"}));
  EXPECT_TRUE(control.model().Finished);
  EXPECT_GT(control.model().PeriodNo, 1) << "the first staff cannot all leave in one period";
  EXPECT_EQ(window.text("Edit1"), std::to_string(control.model().PeriodNo));
  EXPECT_EQ(window.text("Edit2"), "1424");
  EXPECT_TRUE(pause.pauses.empty()) << "no pause at full speed";

  // The charts as the last period left them: the shares and markers of its measures, the
  // shape chart untouched.
  OrganisationCharts reference(&text);
  reference.InitialScreen(Shape::Pyramid);
  reference.ClearScoreMap();  // the job start's clearing, outlined in navy
  // A copy, so the period number can be changed for the drawing without touching the run control's
  // job.
  auto lastPeriod = std::make_unique<Organisation>(control.model());
  lastPeriod->PeriodNo = 1;  // its markers alone, on the emptied chart
  reference.UpdateCharts(*lastPeriod);
  EXPECT_EQ(control.charts().OrgMap().image(), reference.OrgMap().image());
  EXPECT_EQ(control.charts().MFMap().image(), reference.MFMap().image());
  EXPECT_EQ(control.charts().ScoreMap().image(), reference.ScoreMap().image());
  for (int level = 1; level <= kLevels; ++level) {
    // Two units of x for each point of score, from the left edge at 25. A mean of 50.3 gives
    // 100.6, rounded to 101, so x is 126; a mean of 50.25 gives 100.5, which rounds to the even
    // 100, so x is 125.
    const int x = ct::roundHalfEven(2.0 * control.model().MeanScore[level]) + 25;
    EXPECT_TRUE(MarkerAt(control.charts().ScoreMap(), level, x)) << "level " << level;
  }
}

// The counters and the two charts a period changes are repainted inside the period: the
// period number before the period's work (nobody hired yet), the replaced count after.
TEST_F(ClarvelRunControlTest, APeriodShowsItsCountersAndChartsAtOnce) {
  struct Shown {
    std::string text;
    // An entry that no repaint has filled keeps -1, which cannot equal a real count, so a missing
    // repaint fails the comparison.
    int hireCount = -1;
    ct::Image picture;
  };
  std::map<std::string, Shown, std::less<>> shown;
  control.handle(ct::Click("BitBtn1"));
  // Set after Start so that only the period's repaints are recorded. It refers to locals of this
  // test and must not be called once the body has ended.
  window.onRepaint = [&](std::string_view name) {
    Shown& seen = shown[std::string(name)];
    seen.hireCount = control.model().HireCount;
    // A control without a canvas, such as an edit field, gives null and keeps an empty picture.
    if (const ct::Canvas* canvas = control.canvas(name)) seen.picture = canvas->image();
    seen.text = window.text(name);
  };
  // Read after Start and before the tick, so the growth checked below belongs to this one period.
  const int hiredBefore = control.model().HireCount;
  control.handle(ct::Tick("Timer1"));
  EXPECT_EQ(shown["Edit1"].text, "1");
  EXPECT_EQ(shown["Edit1"].hireCount, hiredBefore);
  EXPECT_EQ(shown["Edit2"].text, std::to_string(control.model().ReplacedCount));
  EXPECT_EQ(shown["Edit2"].hireCount, control.model().HireCount);
  EXPECT_GT(control.model().HireCount, hiredBefore);
  // The picture was taken at the repaint, so equality with the chart now shows that the drawing
  // was finished before it was shown.
  EXPECT_EQ(shown["MFMap"].picture, control.charts().MFMap().image());
  EXPECT_EQ(shown["ScoreMap"].picture, control.charts().ScoreMap().image());
  // Uses count because operator[] would insert the entry it is asked about.
  EXPECT_EQ(shown.count("OrgMap"), 0u) << "the shape chart is not drawn after a period";
}

TEST_F(ClarvelRunControlTest, GoAfterACompletedJobRunsExactlyOneMorePeriod) {
  RunToCompletion(*this);
  ASSERT_FALSE(HasFatalFailure());
  const int periods = control.model().PeriodNo;
  control.handle(ct::Click("StopButton"));
  ASSERT_TRUE(window.isEnabled("GoButton"));
  control.handle(ct::Click("GoButton"));
  EXPECT_EQ(window.text("Edit3"), "simulating");
  // The job is already finished, so the first tick completes it again and switches the timer off:
  // one period more and a second end line under the same start line.
  ASSERT_TRUE(RunWhileTimerOn());
  EXPECT_EQ(window.text("Edit3"), "completed");
  EXPECT_EQ(control.model().PeriodNo, periods + 1);
  EXPECT_EQ(window.text("Edit1"), std::to_string(periods + 1));
  EXPECT_EQ(LogLines("Normal End of Job"), 2);
  EXPECT_EQ(LogLines("Start of Job"), 1);
  EXPECT_FALSE(timer.enabled) << "no further period follows";
  EXPECT_TRUE(window.isEnabled("GoButton"));
}

TEST_F(ClarvelRunControlTest, StartAfterStopBeginsANewJobAndEmptiesOnlyTheScoreChart) {
  control.handle(ct::Click("BitBtn1"));
  ASSERT_TRUE(RunToPeriod(2));
  control.handle(ct::Click("StopButton"));
  ASSERT_TRUE(window.isEnabled("GoButton"));
  // Saved before the second Start, as the comparisons below need what the first job had left on
  // show.
  const std::string period = window.text("Edit1");
  const std::string replaced = window.text("Edit2");
  const ct::Image shares = control.charts().MFMap().image();
  const ct::Image shape = control.charts().OrgMap().image();

  control.handle(ct::Click("BitBtn1"));
  EXPECT_FALSE(window.isEnabled("GoButton"));
  EXPECT_EQ(control.model().PeriodNo, 0);
  EXPECT_EQ(LogLines("Start of Job"), 2);
  EXPECT_EQ(window.text("Edit3"), "simulating");
  // Until the new job's first period: counters and share chart as before, score chart empty.
  EXPECT_EQ(window.text("Edit1"), period);
  EXPECT_EQ(window.text("Edit2"), replaced);
  EXPECT_EQ(control.charts().MFMap().image(), shares);
  EXPECT_EQ(control.charts().OrgMap().image(), shape);
  OrganisationCharts reference(&text);
  reference.InitialScreen(Shape::Pyramid);
  reference.ClearScoreMap();
  EXPECT_EQ(control.charts().ScoreMap().image(), reference.ScoreMap().image());
  EXPECT_EQ(window.log.back(), "repaint Edit3");

  // The new Start set the period back to 0, so this runs one period of the new job. Only then do
  // the counters show the new job's values.
  ASSERT_TRUE(RunToPeriod(1));
  control.handle(ct::Click("StopButton"));
  EXPECT_EQ(window.text("Edit1"), std::to_string(control.model().PeriodNo));
  EXPECT_EQ(window.text("Edit2"), std::to_string(control.model().ReplacedCount));
}

TEST_F(ClarvelRunControlTest, DiscriminationIsReadOnlyAtStart) {
  ASSERT_EQ(window.itemIndex("Discrimination"), 1);  // "5%" as laid out
  control.handle(ct::Click("BitBtn1"));
  EXPECT_EQ(control.model().Bias, 4.58);
  // Changes the selection without sending a click. The job keeps the 4.58 it read for index 1
  // until a Start reads index 0 as 2.01.
  window.select("Discrimination", 0);
  EXPECT_EQ(control.model().Bias, 4.58) << "no effect during the job";
  ASSERT_TRUE(RunToPeriod(1));
  EXPECT_EQ(control.model().Bias, 4.58);
  // Start is disabled while a job runs, so the Stop has to come first or the click below would not
  // be taken.
  control.handle(ct::Click("StopButton"));
  control.handle(ct::Click("BitBtn1"));
  EXPECT_EQ(control.model().Bias, 2.01) << "the next Start takes it";
}

TEST_F(ClarvelRunControlTest, PickingAShapeActsAtOnce) {
  window.select("OrgForm", 1);
  control.handle(ct::Click("OrgForm"));
  EXPECT_EQ(control.model().LevelSize, RectangleSizes);
  // In the rectangle the bars run from 89 to 161 at every level, so one pair of edges serves the
  // whole loop.
  for (int level = 1; level <= kLevels; ++level)
    EXPECT_TRUE(BarAt(control.charts().OrgMap(), level, 89, 161, ct::clTeal)) << "level " << level;
  EXPECT_EQ(window.log.back(), "repaint OrgMap");
}

TEST_F(ClarvelRunControlTest, PickingAShapeDuringAJobChangesTheSizesBeforeTheNextPeriod) {
  StartAndStopAfterAPeriod(*this);
  ASSERT_FALSE(HasFatalFailure());
  // The shape is picked while the job is held, and the pick itself must not run a period or begin
  // a new job.
  const int periods = control.model().PeriodNo;
  window.select("OrgForm", 1);
  control.handle(ct::Click("OrgForm"));
  EXPECT_EQ(control.model().LevelSize, RectangleSizes);
  EXPECT_EQ(control.model().PeriodNo, periods);
  EXPECT_TRUE(BarAt(control.charts().OrgMap(), 8, 89, 161, ct::clTeal));
  control.handle(ct::Click("GoButton"));
  control.handle(ct::Tick("Timer1"));
  EXPECT_EQ(control.model().PeriodNo, periods + 1);
  // Checked again after a period, to show that the period's work keeps the picked sizes.
  EXPECT_EQ(control.model().LevelSize, RectangleSizes);
}

TEST_F(ClarvelRunControlTest, EndClosesTheWindow) {
  control.handle(ct::Click("BitBtn2"));
  EXPECT_EQ(window.closed, 1);
}

// The same seed gives the same job, whichever front end runs it.
TEST_F(ClarvelRunControlTest, ASeededJobRunsAsTheModelsWholeJobLoop) {
  RunToCompletion(*this);
  ASSERT_FALSE(HasFatalFailure());
  auto expected = std::make_unique<Organisation>();
  ct::RandomSource source(kSeed);
  // Both jobs must take the same random draws in the same order: one draw more on either side
  // would shift those after it. The exact comparison of the mean scores below depends on this.
  RunClarvelJob(*expected, OrganisationSettings{}, source);
  EXPECT_EQ(control.model().PeriodNo, expected->PeriodNo);
  EXPECT_EQ(control.model().FemaleCount, expected->FemaleCount);
  EXPECT_EQ(control.model().MeanScore, expected->MeanScore);
}

}  // namespace
