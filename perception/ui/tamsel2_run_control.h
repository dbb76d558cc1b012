// Tamsel2's job behind the Start button: 1000 runs of 5 periods, the charts and the run and
// period counters showing the period just computed at most once per display frame, and at
// the end the averages over the runs plotted and the end line written to the log. Its states
// and transitions are those of the run control it shares with Tamsel1
// (kPerceptionTransitions); it adds the job's start and its slices.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "perception/model/tamsel2_job_state.h"
#include "perception/ui/perception_run_control.h"

namespace ct::perception {

// Beside the window: Start, a Step of one run, Hold and Continue.
inline constexpr std::array<LessonAction, 4> kTamsel2LessonActions{{
    {Click("BitBtn1"), "Start", "a new job, as the window's Start does"},
    {StepPressed(), "Step", "one run, then hold"},
    {HoldPressed(), "Hold", "hold the job after this run"},
    {ContinuePressed(), "Continue", "go on with the job held"},
}};

inline constexpr LessonActions kTamsel2Lesson{kTamsel2LessonActions, "run"};

class Tamsel2RunControl final : public PerceptionRunControl {
 public:
  Tamsel2RunControl(WindowPort& window, Pause& pause, TextRasterizer* text,
                    std::optional<std::uint64_t> seed = std::nullopt,
                    JobPacing pacing = JobPacing::WholeInStart);

  const batch::BatchJobState& state() const { return *state_; }
  LessonActions lessonActions() const override;

 private:
  void SetUpJob() override;
  JobProgress RunSlice(SliceLimit limit) override;
  void RepaintCounters() override;

  void ShowPeriod(const batch::BatchJobState& state);
  void DrawPeriod(const batch::BatchJobState& state);
  void ShowRunCounter(std::int32_t runNo);
  void ShowAverages();

  // Made once with the window: nothing is allocated while a job runs.
  std::unique_ptr<batch::BatchJobState> state_;
};

}  // namespace ct::perception
