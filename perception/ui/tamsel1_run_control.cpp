#include "perception/ui/tamsel1_run_control.h"

#include <array>

#include "perception/model/period.h"
#include "perception/model/run.h"
#include "perception/ui/perception_layout.h"

namespace ct::perception {

Tamsel1RunControl::Tamsel1RunControl(WindowPort& window, Pause& pause, TextRasterizer* text,
                                     std::optional<std::uint64_t> seed, JobPacing pacing)
    : PerceptionRunControl(Tamsel1Layout(), window, pause, text, seed, pacing) {}

// The process chart starts empty; the memory and the missing flags start afresh. The job
// handles no input, so the settings stay as they were at its start.
void Tamsel1RunControl::SetUpJob() {
  ClearGraphProcess();
  reseed();
  ReadSettings(state_, settings());
  StartRun(state_);
}

LessonActions Tamsel1RunControl::lessonActions() const {
  return kTamsel1Lesson;
}

// Each slice is one period, a step of its own.
JobProgress Tamsel1RunControl::RunSlice(SliceLimit limit) {
  if (LastPeriodOfRun(state_)) return {true, {}};
  if (limit.periods <= 0) return {};
  NextPeriod();
  SimulatePeriod(state_, random_);
  charts().ShowPeriod(state_);
  // The period must be on the screen for the whole pause that follows it.
  PresentNow();
  return {false, kPeriodDelay, 0, true};
}

void Tamsel1RunControl::NextPeriod() {
  ct::perception::NextPeriod(state_);
  ShowPeriodCounter(state_.PeriodNo);
}

}  // namespace ct::perception
