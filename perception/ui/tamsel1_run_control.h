// Tamsel1's job behind the Start button: one run of 5 periods, each shown on the charts and
// followed by a pause, so the perceived distributions and the growing lines of the three
// measures can be followed period by period; then the end line in the log. Its states and
// transitions are those of the run control it shares with Tamsel2 (kPerceptionTransitions);
// it adds the job's start and its slices.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "common/ui/busy_pause.h"
#include "perception/model/job_state.h"
#include "perception/ui/perception_run_control.h"

namespace ct::perception {

// The pause after each period: 50,000 passes of 10,000 empty countdown steps.
inline constexpr PauseSteps kPeriodDelay{50'000, 1, 10'000};

// Beside the window: Start, a Step of one period, Hold and Continue.
inline constexpr std::array<LessonAction, 4> kTamsel1LessonActions{{
    {Click("BitBtn1"), "Start", "a new job, as the window's Start does"},
    {StepPressed(), "Step", "one period, then hold"},
    {HoldPressed(), "Hold", "hold the job after this period"},
    {ContinuePressed(), "Continue", "go on with the job held"},
}};

inline constexpr LessonActions kTamsel1Lesson{kTamsel1LessonActions, "period"};

class Tamsel1RunControl final : public PerceptionRunControl {
 public:
  Tamsel1RunControl(WindowPort& window, Pause& pause, TextRasterizer* text,
                    std::optional<std::uint64_t> seed = std::nullopt,
                    JobPacing pacing = JobPacing::WholeInStart);

  const JobState& state() const { return state_; }
  LessonActions lessonActions() const override;

 private:
  void SetUpJob() override;
  // One period and the pause after it; after the fifth period's pause, the end.
  JobProgress RunSlice(SliceLimit limit) override;
  void NextPeriod();

  JobState state_;
};

}  // namespace ct::perception
