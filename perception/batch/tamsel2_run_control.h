// Tamsel2's job behind the Start button: 1000 runs of 5 periods, the charts and the run and
// period counters showing the period just computed at most once per display frame, and at
// the end the averages over the runs plotted and the end line written to the log.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "perception/batch/batch_job_state.h"
#include "perception/ui/perception_run_control.h"

namespace ct::perception {

class Tamsel2RunControl final : public PerceptionRunControl {
 public:
  Tamsel2RunControl(WindowPort& window, Pause& pause, TextRasterizer* text,
                    std::optional<std::uint64_t> seed = std::nullopt);

  void StartJob() override;
  JobProgress AdvanceJob(std::int64_t periods) override;

  const batch::BatchJobState& state() const { return *state_; }

 private:
  void ShowPeriod(const batch::BatchJobState& state);
  void DrawPeriod(const batch::BatchJobState& state);
  void ShowAverages();

  // Made once with the window: nothing is allocated while a job runs.
  std::unique_ptr<batch::BatchJobState> state_;
  bool running_ = false;
};

}  // namespace ct::perception
