#include "organisation/ui/clarvel_run_control.h"

#include <cstddef>

#include "common/ui/decimal_text.h"
#include "organisation/model/period.h"
#include "organisation/model/staffing.h"
#include "organisation/ui/clarvel_layout.h"

namespace ct::organisation {

namespace {

// The speed pause: (100 - position) x 1000 countdowns of 5000 steps each.
constexpr std::int64_t kPauseCountdowns = 1000;
constexpr std::int64_t kPauseStepsPerCountdown = 5000;

// The window's events and their handlers.
constexpr std::array<EventHandler<ClarvelRunControl>, 6> kHandlers{{
    {Click("BitBtn1"), &ClarvelRunControl::BitBtn1Click},
    {Click("StopButton"), &ClarvelRunControl::StopButtonClick},
    {Click("GoButton"), &ClarvelRunControl::GoButtonClick},
    {Click("BitBtn2"), &ClarvelRunControl::BitBtn2Click},
    {Click("OrgForm"), &ClarvelRunControl::OrgFormClick},
    {Tick("Timer1"), &ClarvelRunControl::timer1timer},
}};

static_assert(
    [] {
      for (std::size_t i = 0; i < kClarvelStates.size(); ++i) {
        if (static_cast<std::size_t>(kClarvelStates[i].state) != i) return false;
      }
      return true;
    }(),
    "kClarvelStates lists the states in their order");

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

void ClarvelRunControl::dispatch(const WindowEvent& event) {
  if (takes(event)) RunHandler(*this, kHandlers, event);
}

bool ClarvelRunControl::takes(const WindowEvent& event) const {
  const ClarvelStateLook& look = LookOf(state_);
  if (event.kind == WindowEvent::Kind::Tick) return look.timer;
  if (event.source == "BitBtn1") return look.start;
  if (event.source == "BitBtn2") return look.end;
  if (event.source == "GoButton") return look.go;
  return true;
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

// The timer ticks every 50 ms from now on, whenever it runs.
void ClarvelRunControl::FormCreate() {
  enter(ClarvelState::Idle);
  timer1_.setInterval(kPeriodTickMilliseconds);
  charts_.InitialScreen(selectedShape());
  repaintCharts();
}

// The job is set up before the timer runs, and its first tick can only come after the
// handler has returned, so the job is complete before its first period.
void ClarvelRunControl::BitBtn1Click() {
  initialize();
  enter(ClarvelState::Running);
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

void ClarvelRunControl::timer1timer() {
  SimOnePeriod();
}

// Switching the timer on at the end starts its interval afresh, so the next tick comes no
// earlier than one interval after the period and its pause, and ticks never pile up; the
// timer stays in its state meanwhile.
void ClarvelRunControl::SimOnePeriod() {
  timer1_.setEnabled(false);
  NextPeriod(model_);
  showCounter("Edit1", model_.PeriodNo);
  Turnover(model_, random_);
  Promote(model_);
  Recruit(model_, random_);
  Measure(model_);
  showCounter("Edit2", model_.ReplacedCount);
  charts_.UpdateCharts(model_);
  window().repaintNow("MFMap");
  window().repaintNow("ScoreMap");
  SpeedDelay();
  timer1_.setEnabled(true);
  // Finished is reset only when a job starts. So a period run after the job has completed
  // (Stop, then Go, which Stop enabled) finds the first staff replaced already and completes
  // the job again at once: Go after the end runs exactly one more period, then "completed"
  // and a second end line.
  if (model_.Finished) FinishJob();
}

// Moving the bar to the right makes the job faster; at 100 there is no pause.
void ClarvelRunControl::SpeedDelay() {
  const int n = 100 - window().position("ScrollBar1");
  if (n <= 0) return;
  pause_.wait({n, kPauseCountdowns, kPauseStepsPerCountdown});
}

// Go keeps its state: a job that Go resumed completes with Go still enabled.
void ClarvelRunControl::FinishJob() {
  enter(state_ == ClarvelState::Resumed ? ClarvelState::CompletedAfterGo : ClarvelState::Completed);
  EndOfJob();
}

// The job's data stay as they are: Go continues the same job, Start begins a new one.
void ClarvelRunControl::StopButtonClick() {
  enter(model_.PeriodNo > 0 ? ClarvelState::Stopped : ClarvelState::StoppedBeforeAPeriod);
}

// Nothing is set up again: the job goes on with its next period.
void ClarvelRunControl::GoButtonClick() {
  enter(ClarvelState::Resumed);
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
