#include "organisation/ui/clarvel_run_control.h"

#include <cstddef>
#include <type_traits>

#include "common/ui/decimal_text.h"
#include "organisation/model/period.h"
#include "organisation/model/staffing.h"
#include "organisation/ui/clarvel_layout.h"

namespace ct::organisation {

namespace {

// The speed pause: (100 - position) x 1000 countdowns of 5000 steps each.
constexpr std::int64_t kPauseCountdowns = 1000;
constexpr std::int64_t kPauseStepsPerCountdown = 5000;

static_assert(
    [] {
      for (std::size_t i = 0; i < kClarvelStates.size(); ++i) {
        if (static_cast<std::size_t>(kClarvelStates[i].state) != i) return false;
      }
      return true;
    }(),
    "kClarvelStates lists the states in their order");

static_assert(EveryTakenEventFindsARow(kClarvelTransitions, kClarvelStates.size(),
                                       ClarvelGuard::Always),
              "every event a state takes ends in a row without a guard");

// What a state shows enabled is what it takes: Start, End and Go where their clicks lead
// somewhere, the timer where its ticks do, and Stop everywhere.
static_assert(
    [] {
      for (const ClarvelStateLook& look : kClarvelStates) {
        const auto takes = [&look](const WindowEvent& event) {
          return Takes(kClarvelTransitions, look.state, event);
        };
        if (look.timer != takes(Tick("Timer1")) || look.start != takes(Click("BitBtn1")) ||
            look.end != takes(Click("BitBtn2")) || look.go != takes(Click("GoButton")) ||
            !takes(Click("StopButton")))
          return false;
      }
      return true;
    }(),
    "each state's look enables exactly the controls whose events the state takes");

}  // namespace

ClarvelRunControl::ClarvelRunControl(WindowPort& window, Timer& timer1, Pause& pause,
                                     TextRasterizer* text, std::optional<std::uint64_t> seed)
    : RunControl(ClarvelLayout(), window, charts_),
      timer1_(timer1),
      pause_(pause),
      charts_(text),
      seed_(seed) {
  setWindowSize(layout().outer.width, layout().outer.height);
}

const std::array<EventHandler<ClarvelRunControl>, 5> ClarvelRunControl::kHandlers{{
    {Click("BitBtn1"), &ClarvelRunControl::BitBtn1Click},
    {Click("BitBtn2"), &ClarvelRunControl::BitBtn2Click},
    {Click("OrgForm"), &ClarvelRunControl::OrgFormClick},
    {Tick("Timer1"), &ClarvelRunControl::timer1timer},
    {StepPressed(), &ClarvelRunControl::StepClick},
}};

bool ClarvelRunControl::takes(const WindowEvent& event) const {
  return Takes(kClarvelTransitions, state_, event);
}

void ClarvelRunControl::dispatch(const WindowEvent& event) {
  if (!Takes(kClarvelTransitions, state_, event)) return;
  if (event.kind == WindowEvent::Kind::Pace) {
    PaceClick(event.milliseconds);
  } else {
    RunHandler(*this, kHandlers, event);
  }
  const ClarvelTransition& row = *Chosen(kClarvelTransitions, state_, event,
                                         [this](ClarvelGuard guard) { return holds(guard); });
  if (row.to) enter(*row.to);
  if (row.endsJob) EndOfJob();
}

bool ClarvelRunControl::holds(ClarvelGuard guard) const {
  switch (guard) {
    case ClarvelGuard::Always:
      return true;
    case ClarvelGuard::JobHasRunAPeriod:
      return model_.PeriodNo > 0;
    case ClarvelGuard::FirstStaffReplaced:
      return model_.Finished;
  }
  return false;
}

void ClarvelRunControl::enter(ClarvelState state) {
  state_ = state;
  const ClarvelStateLook& look = LookOf(state);
  timer1_.setEnabled(look.timer);
  window().setEnabled("BitBtn2", look.end);
  window().setEnabled("BitBtn1", look.start);
  window().setEnabled("GoButton", look.go);
  window().setText("Edit3", look.status);
  window().repaintNow("Edit3");
}

// The timer ticks every 50 ms from now on, whenever it runs (at a pace picked, as often as it
// says).
void ClarvelRunControl::FormCreate() {
  enter(ClarvelState::Idle);
  timer1_.setInterval(pace() > 0 ? pace() : kPeriodTickMilliseconds);
  charts_.InitialScreen(selectedShape());
  repaintCharts();
}

// The job is set up before Running switches the timer on, and its first tick can only come
// after the handler has returned, so the job is complete before its first period.
void ClarvelRunControl::BitBtn1Click() {
  initialize();
}

// The shape chart, the shares chart and the counters keep what they showed until the new
// job's first period.
void ClarvelRunControl::initialize() {
  window().appendLine("Memo1", "Start of Job");
  charts_.ClearScoreMap();
  window().repaintNow("ScoreMap");
  random_.reseedForJob(seed_);
  StartClarvelJob(model_, settings(), random_);
}

// A Step goes on with the job in hand; with none to go on with, it begins one as Start does.
void ClarvelRunControl::StepClick() {
  constexpr StateSet<ClarvelState> kJobToGoOn{ClarvelState::Running, ClarvelState::Resumed,
                                              ClarvelState::Stopped, ClarvelState::Stepping,
                                              ClarvelState::SteppingAfterGo};
  if (!kJobToGoOn.contains(state_)) initialize();
}

// From the next tick on: the timer's interval is the pace's, and no speed pause is made; at the
// program's own pace, the interval is 50 ms again and the speed bar paces the job.
void ClarvelRunControl::PaceClick(int milliseconds) {
  PacePicked(milliseconds);
  timer1_.setInterval(milliseconds > 0 ? milliseconds : kPeriodTickMilliseconds);
}

void ClarvelRunControl::timer1timer() {
  SimOnePeriod();
}

// Switching the timer on at the end starts its interval afresh, so the next tick comes no
// earlier than one interval after the period and its pause, and ticks never pile up; the
// timer stays in its state meanwhile. The counters are shown as the period changes them: the
// period number before anybody leaves, the replaced count once the levels are measured.
// Finished is reset only when a job starts. So a period run after the job has completed
// (Stop, then Go, which Stop enabled) finds the first staff replaced already and completes
// the job again at once: Go after the end runs exactly one more period, then "completed"
// and a second end line.
void ClarvelRunControl::SimOnePeriod() {
  timer1_.setEnabled(false);
  SimulatePeriod(model_, random_, [this](auto moment, const Organisation& org) {
    if constexpr (std::is_same_v<decltype(moment), PeriodCounted>) {
      showCounter("Edit1", org.PeriodNo);
    } else {
      showCounter("Edit2", org.ReplacedCount);
    }
  });
  charts_.UpdateCharts(model_);
  window().repaintNow("MFMap");
  window().repaintNow("ScoreMap");
  SpeedDelay();
  timer1_.setEnabled(true);
}

// Moving the bar to the right makes the job faster; at 100 there is no pause. At a teaching
// pace the timer's interval alone paces the job.
void ClarvelRunControl::SpeedDelay() {
  if (pace() > 0) return;
  const int n = 100 - window().position("ScrollBar1");
  if (n <= 0) return;
  pause_.wait({n, kPauseCountdowns, kPauseStepsPerCountdown});
}

// The sizes in force change at once, also during a job, and the shape chart follows.
void ClarvelRunControl::OrgFormClick() {
  const Shape shape = selectedShape();
  SelectShape(model_, shape);
  charts_.DrawOrgMap(shape);
  window().repaintNow("OrgMap");
}

Shape ClarvelRunControl::selectedShape() const {
  return kOrgFormShapes[static_cast<std::size_t>(window().itemIndex("OrgForm"))];
}

OrganisationSettings ClarvelRunControl::settings() const {
  return {selectedShape(),
          kDiscriminationBiases[static_cast<std::size_t>(window().itemIndex("Discrimination"))],
          kStandardLeaveChance};
}

void ClarvelRunControl::showCounter(std::string_view edit, std::int32_t value) {
  window().setText(edit, DecimalText(value).view());
  window().repaintNow(edit);
}

}  // namespace ct::organisation
