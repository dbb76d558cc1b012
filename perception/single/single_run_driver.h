// Tamsel1's job behind the Start button: one run of 5 periods, each shown on the charts
// and followed by a pause, so the perceived distributions and the growing lines of the
// three measures can be followed period by period; then the end line in the log. The
// whole job, pauses included, runs inside the Start button's handler.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "common/random_source.h"
#include "perception/model/job_state.h"
#include "perception/single/period_delay.h"
#include "perception/ui/perception_job.h"

namespace ct::perception {

inline constexpr std::int32_t kPeriodsPerSingleRun = kPeriodsPerRun;

class SingleRunDriver final : public PerceptionJob {
 public:
  // The program uses the standard pause and reseeds from the clock at every job; only
  // tests pass a pause of their own and a seed, so that a failure reproduces.
  explicit SingleRunDriver(std::function<void()> periodDelay = PeriodDelay,
                           std::optional<std::uint64_t> seed = std::nullopt);

  void RunSimulation(TForm1& form) override;

 private:
  void StartJob(TForm1& form, JobState& state);
  void NextPeriod(TForm1& form, JobState& state);

  std::function<void()> periodDelay_;
  RandomSource random_;
  std::optional<std::uint64_t> seed_;
};

}  // namespace ct::perception
