#include "cli/tamsel/tamsel_job.h"

#include "common/random_source.h"
#include "perception/batch/batch_steps.h"
#include "perception/model/simulate_period.h"

namespace ct::cli::tamsel {

namespace batch = ct::perception::batch;

TamselJobResult RunTamselJob(const TamselSettings& settings, std::uint64_t seed,
                             ct::perception::JobState& state) {
  ct::RandomSource source(seed);
  batch::StartJob(state, settings.rateItem);
  // The window's job always makes 1000 runs; here the count is a setting.
  do {
    batch::StartRun(state);
    do {
      batch::NextPeriod(state);
      ct::perception::SimulatePeriod(state, settings.distItem, source);
    } while (!batch::LastPeriodOfRun(state));
    batch::AddRunToTotals(state);
  } while (state.RunNo != settings.runs);
  batch::AverageTotals(state);
  return TamselJobResult{state.TotalM, state.TotalPd, state.TotalVar, state.ValidRuns};
}

}  // namespace ct::cli::tamsel
