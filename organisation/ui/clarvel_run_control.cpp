#include "organisation/ui/clarvel_run_control.h"

#include <cstddef>

#include "common/ui/decimal_text.h"
#include "organisation/model/period.h"
#include "organisation/model/staffing.h"
#include "organisation/ui/clarvel_layout.h"

namespace ct::organisation {

namespace {

constexpr int kTickMilliseconds = 50;

// The speed pause: (100 - position) x 1000 countdowns of 5000 steps each.
constexpr std::int64_t kPauseCountdowns = 1000;
constexpr std::int64_t kPauseStepsPerCountdown = 5000;

}  // namespace

ClarvelRunControl::ClarvelRunControl(WindowPort& window, Timer& timer1, Pause& pause,
                                     TextRasterizer* text, std::optional<std::uint64_t> seed)
    : window_(window), timer1_(timer1), pause_(pause), charts_(text), seed_(seed) {
  const Rect outer = ClarvelLayout().outer;
  charts_.setWindowSize(outer.width, outer.height);
}

void ClarvelRunControl::FormCreate() {
  window_.setEnabled("GoButton", false);
  timer1_.setEnabled(false);
  timer1_.setInterval(kTickMilliseconds);
  charts_.InitialScreen(selectedShape());
  window_.repaintNow("OrgMap");
  window_.repaintNow("MFMap");
  window_.repaintNow("ScoreMap");
}

// The first tick can only come after the handler has returned, so the job is fully set
// up before its first period.
void ClarvelRunControl::BitBtn1Click() {
  timer1_.setEnabled(true);
  window_.setEnabled("BitBtn2", false);
  window_.setEnabled("BitBtn1", false);
  window_.setEnabled("GoButton", false);
  initialize();
  setStatus("simulating");
}

// The shape chart, the shares chart and the counters keep what they showed until the new
// job's first period.
void ClarvelRunControl::initialize() {
  window_.appendLine("Memo1", "Start of Job");
  charts_.ClearScoreMap();
  window_.repaintNow("ScoreMap");
  random_.reseedForJob(seed_);
  StartClarvelJob(model_, settings(), random_);
}

void ClarvelRunControl::timer1timer() {
  SimOnePeriod();
}

// Switching the timer on at the end starts its interval afresh, so the next tick comes no
// earlier than one interval after the period and its pause, and ticks never pile up.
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
  window_.repaintNow("MFMap");
  window_.repaintNow("ScoreMap");
  SpeedDelay();
  timer1_.setEnabled(true);
  if (model_.Finished) FinishJob();
}

// Moving the bar to the right makes the job faster; at 100 there is no pause.
void ClarvelRunControl::SpeedDelay() {
  const int n = 100 - window_.position("ScrollBar1");
  if (n <= 0) return;
  pause_.wait({n, kPauseCountdowns, kPauseStepsPerCountdown});
}

void ClarvelRunControl::FinishJob() {
  timer1_.setEnabled(false);
  window_.setEnabled("BitBtn2", true);
  window_.setEnabled("BitBtn1", true);
  setStatus("completed");
  window_.appendLine("Memo1", "Normal End of Job");
}

// The job's data stay as they are: Go continues the same job, Start begins a new one.
void ClarvelRunControl::StopButtonClick() {
  timer1_.setEnabled(false);
  window_.setEnabled("BitBtn2", true);
  window_.setEnabled("BitBtn1", true);
  if (model_.PeriodNo > 0) window_.setEnabled("GoButton", true);
  setStatus("stop");
}

void ClarvelRunControl::GoButtonClick() {
  timer1_.setEnabled(true);
  window_.setEnabled("BitBtn2", false);
  window_.setEnabled("BitBtn1", false);
  setStatus("simulating");
}

void ClarvelRunControl::BitBtn2Click() {
  window_.close();
}

// The sizes in force change at once, also during a job, and the shape chart follows.
void ClarvelRunControl::OrgFormClick() {
  const Shape shape = selectedShape();
  SelectShape(model_, shape);
  charts_.DrawOrgMap(shape);
  window_.repaintNow("OrgMap");
}

void ClarvelRunControl::setWindowSize(int outerWidth, int outerHeight) {
  charts_.setWindowSize(outerWidth, outerHeight);
}

const Canvas* ClarvelRunControl::canvas(std::string_view paintBox) const {
  if (paintBox == "OrgMap") return &charts_.OrgMap();
  if (paintBox == "MFMap") return &charts_.MFMap();
  if (paintBox == "ScoreMap") return &charts_.ScoreMap();
  return nullptr;
}

Shape ClarvelRunControl::selectedShape() const {
  return kOrgFormShapes[static_cast<std::size_t>(window_.itemIndex("OrgForm"))];
}

OrganisationSettings ClarvelRunControl::settings() const {
  return {selectedShape(),
          kDiscriminationBiases[static_cast<std::size_t>(window_.itemIndex("Discrimination"))],
          kStandardLeaveChance};
}

void ClarvelRunControl::showCounter(std::string_view edit, std::int32_t value) {
  window_.setText(edit, DecimalText(value).view());
  window_.repaintNow(edit);
}

void ClarvelRunControl::setStatus(std::string_view text) {
  window_.setText("Edit3", text);
  window_.repaintNow("Edit3");
}

}  // namespace ct::organisation
