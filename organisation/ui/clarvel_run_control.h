// Clarvel's run control: Start, Stop, Go and End, the timer that runs one period per tick,
// the speed pause, the status texts, the log lines, the counters and when the charts are
// drawn and shown. It drives its window through the small interfaces a front end fills
// (window_port.h, busy_pause.h), so it runs the same on every front end and in tests
// without any widget. Names are the window's own (BitBtn1 is Start, BitBtn2 End, Edit1 the
// period, Edit2 the replaced count, Edit3 the status, Memo1 the log).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/random_source.h"
#include "common/ui/busy_pause.h"
#include "common/ui/lesson.h"
#include "common/ui/run_control.h"
#include "common/ui/text_rasterizer.h"
#include "common/ui/transitions.h"
#include "common/ui/window_port.h"
#include "organisation/model/organisation.h"
#include "organisation/model/settings.h"
#include "organisation/ui/organisation_charts.h"

namespace ct::organisation {

// The timer runs one period per tick, this often; at a teaching pace, as often as the pace
// says, with no speed pause.
inline constexpr int kPeriodTickMilliseconds = 50;

// The run control's states.
enum class ClarvelState {
  Idle,                  // the window as made: no job yet
  Running,               // a job begun by Start: a period at each tick of the timer
  Resumed,               // a job going on after Stop and Go
  StoppedBeforeAPeriod,  // stopped before the job (or any job) ran a period: nothing to go on
  Stopped,               // stopped between two periods: Go goes on with the job
  Completed,             // every member of the first staff replaced, in a job begun by Start
  CompletedAfterGo,      // the same in a job resumed by Go, which keeps Go enabled
  Stepping,              // a Step: one period of a job begun by Start (or by the Step), then stop
  SteppingAfterGo,       // the same in a job Go has resumed, which keeps Go enabled
};

// What the window shows in a state: the timer, Start, End and Go enabled, and the status
// text in Edit3. Stop is enabled in every state.
struct ClarvelStateLook {
  ClarvelState state;
  bool timer;
  bool start;
  bool end;
  bool go;
  std::string_view status;
};

// Go is enabled only by Stop after a period of the job and disabled only by the window's
// creation and by Start: once enabled, it stays so until the next Start. A Step shows the
// window as a running job does, and holds as Stop does.
// clang-format off
inline constexpr std::array<ClarvelStateLook, 9> kClarvelStates{{
    // state                             timer  Start  End    Go     status
    {ClarvelState::Idle,                 false, true,  true,  false, ""},
    {ClarvelState::Running,              true,  false, false, false, "simulating"},
    {ClarvelState::Resumed,              true,  false, false, true,  "simulating"},
    {ClarvelState::StoppedBeforeAPeriod, false, true,  true,  false, "stop"},
    {ClarvelState::Stopped,              false, true,  true,  true,  "stop"},
    {ClarvelState::Completed,            false, true,  true,  false, "completed"},
    {ClarvelState::CompletedAfterGo,     false, true,  true,  true,  "completed"},
    {ClarvelState::Stepping,             true,  false, false, false, "simulating"},
    {ClarvelState::SteppingAfterGo,      true,  false, false, true,  "simulating"},
}};
// clang-format on

constexpr const ClarvelStateLook& LookOf(ClarvelState state) {
  return kClarvelStates[static_cast<std::size_t>(state)];
}

// What a transition asks of the job once the event's handler has run.
enum class ClarvelGuard {
  Always,
  JobHasRunAPeriod,    // the job in hand has run a period: Go has something to go on with
  FirstStaffReplaced,  // every member of the first staff has been replaced
};

using ClarvelTransition = Transition<ClarvelState, ClarvelGuard>;

// The events, the states they lead to, and which of them end the job. Stop is taken in every
// state, End and Start wherever the timer is off. A tick runs a period (timer1timer); a Start
// begins a new job (BitBtn1Click); a shape picked acts at once, in every state (OrgFormClick).
// Stop and Go change only the state: the job's data stay as they are, so Go goes on with the
// same job and Start begins a new one. Beside the window, a Step runs one period of the job in
// hand and then stops as Stop does; where there is no job to go on with (none yet, or it has
// completed), it begins a new one as Start does (StepClick). A pace picked acts from the next
// period on, in every state (PaceClick).
// clang-format off
inline constexpr auto kClarvelTransitions = [] {
  using enum ClarvelState;
  using enum ClarvelGuard;
  constexpr StateSet<ClarvelState> kTimerOff{
      Idle, StoppedBeforeAPeriod, Stopped, Completed, CompletedAfterGo};
  constexpr StateSet<ClarvelState> kEveryState{
      Idle, Running, Resumed, StoppedBeforeAPeriod, Stopped, Completed, CompletedAfterGo,
      Stepping, SteppingAfterGo};
  // Since a Stop after a period of the job, until the next Start.
  constexpr StateSet<ClarvelState> kGoEnabled{Stopped, Resumed, CompletedAfterGo,
                                              SteppingAfterGo};
  // Where a Step begins a new job: nothing to go on with.
  constexpr StateSet<ClarvelState> kNoJobToGoOn{Idle, StoppedBeforeAPeriod, Completed,
                                                CompletedAfterGo};
  return Transitions<ClarvelState, ClarvelGuard, 17>{{
      // from                        event                guard               to                 ends job
      {kTimerOff,                    Click("BitBtn1"),    Always,             Running},
      {{Running},                    Tick("Timer1"),      FirstStaffReplaced, Completed,         true},
      {{Resumed},                    Tick("Timer1"),      FirstStaffReplaced, CompletedAfterGo,  true},
      {{Running, Resumed},           Tick("Timer1"),      Always,             kStays},
      {{Stepping},                   Tick("Timer1"),      FirstStaffReplaced, Completed,         true},
      {{SteppingAfterGo},            Tick("Timer1"),      FirstStaffReplaced, CompletedAfterGo,  true},
      {{Stepping, SteppingAfterGo},  Tick("Timer1"),      Always,             Stopped},
      {kEveryState,                  Click("StopButton"), JobHasRunAPeriod,   Stopped},
      {kEveryState,                  Click("StopButton"), Always,             StoppedBeforeAPeriod},
      {kGoEnabled,                   Click("GoButton"),   Always,             Resumed},
      {kTimerOff,                    Click("BitBtn2"),    Always,             kStays},
      {kEveryState,                  Click("OrgForm"),    Always,             kStays},
      {{Running},                    StepPressed(),       Always,             Stepping},
      {{Resumed, Stopped},           StepPressed(),       Always,             SteppingAfterGo},
      {kNoJobToGoOn,                 StepPressed(),       Always,             Stepping},
      {{Stepping, SteppingAfterGo},  StepPressed(),       Always,             kStays},
      {kEveryState,                  PacePicked(),        Always,             kStays},
  }};
}();
// clang-format on

// Beside the window: Start, a Step, and the window's Stop and Go as Hold and Continue.
inline constexpr std::array<LessonAction, 4> kClarvelLessonActions{{
    {Click("BitBtn1"), "Start", "a new job, as the window's Start does"},
    {StepPressed(), "Step", "one period, then stop"},
    {Click("StopButton"), "Hold", "stop after this period, as the window's Stop does"},
    {Click("GoButton"), "Continue", "go on with the job, as the window's Go does"},
}};
inline constexpr LessonActions kClarvelLesson{kClarvelLessonActions, "period"};

class ClarvelRunControl final : public RunControl {
 public:
  // The programs reseed from the clock at every job; a test, or a page asked for a seed,
  // passes one instead, so that every job draws the same numbers.
  ClarvelRunControl(WindowPort& window, Timer& timer1, Pause& pause, TextRasterizer* text,
                    std::optional<std::uint64_t> seed = std::nullopt);

  ClarvelState state() const { return state_; }

  // The window's creation: the timer's interval and the charts of the shape picked.
  void FormCreate() override;

  OrganisationCharts& charts() { return charts_; }
  const Organisation& model() const { return model_; }

  // What the radio groups stand for now.
  Shape selectedShape() const;
  OrganisationSettings settings() const;

  bool takes(const WindowEvent& event) const override;
  LessonActions lessonActions() const override { return kClarvelLesson; }

 private:
  // The window's events and their handlers.
  static const std::array<EventHandler<ClarvelRunControl>, 5> kHandlers;

  void dispatch(const WindowEvent& event) override;
  bool holds(ClarvelGuard guard) const;
  // The one place a state is entered: the timer, End, Start and Go, then the status text.
  void enter(ClarvelState state);

  // Handlers, named after the control and the event (End's is the shared BitBtn2Click).
  void BitBtn1Click();
  void timer1timer();
  void OrgFormClick();
  void StepClick();
  // The pace picked: the timer's interval, and whether the speed pause is made.
  void PaceClick(int milliseconds);

  // The job's steps.
  void initialize();
  void SimOnePeriod();
  void SpeedDelay();
  void showCounter(std::string_view edit, std::int32_t value);

  Timer& timer1_;
  Pause& pause_;
  OrganisationCharts charts_;
  Organisation model_;
  RandomSource random_;
  std::optional<std::uint64_t> seed_;
  ClarvelState state_ = ClarvelState::Idle;
};

}  // namespace ct::organisation
