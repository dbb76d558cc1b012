#include "cli/tamsel/tamsel_job.h"

#include "common/random_source.h"
#include "perception/batch/batch_job.h"

namespace ct::cli::tamsel {

TamselJobResult RunTamselJob(const TamselSettings& settings, std::uint64_t seed,
                             ct::perception::batch::BatchJobState& state) {
  ct::RandomSource source(seed);
  // The window's job always makes 1000 runs; here the count is a setting.
  ct::perception::batch::RunBatchJob(state, {settings.rate, settings.dist}, settings.runs, source);
  return TamselJobResult{state.TotalM, state.TotalPd, state.TotalVar, state.ValidRuns};
}

}  // namespace ct::cli::tamsel
