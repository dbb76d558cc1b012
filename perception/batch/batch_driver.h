// Tamsel2's job behind the Start button: 1000 runs of 5 periods, each period shown on the
// charts as soon as it is computed, the run and period counters kept up, and at the end
// the averages over the runs plotted and the end line written to the log. The whole job
// runs inside the Start button's handler.
#pragma once

#include <cstdint>
#include <optional>

#include "common/random_source.h"
#include "perception/batch/batch_job_state.h"
#include "perception/ui/perception_job.h"

namespace ct::perception {

class BatchDriver final : public PerceptionJob {
 public:
  // The program reseeds from the clock at every job; a test passes a seed instead, so
  // that a failure reproduces.
  explicit BatchDriver(std::optional<std::uint64_t> seed = std::nullopt);

  void RunSimulation(TForm1& form) override;

 private:
  static void ShowPeriod(TForm1& form, const batch::BatchJobState& state);
  static void ShowAverages(TForm1& form, const batch::BatchJobState& state);

  RandomSource random_;
  std::optional<std::uint64_t> seed_;
};

}  // namespace ct::perception
