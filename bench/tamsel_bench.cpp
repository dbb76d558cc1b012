// Tamsel2's model: one whole job (1000 runs of 5 periods, the window's job steps without
// the drawing), and the floor of its draws alone.
#include <benchmark/benchmark.h>

#include "bench/counting_source.h"
#include "bench/draw_floor.h"
#include "common/random_source.h"
#include "perception/batch/batch_steps.h"
#include "perception/model/simulate_period.h"

namespace {

using namespace ct::perception;

constexpr std::uint64_t kJobSeed = 2024;
constexpr int kOutRate10 = 1;
constexpr int kBell = 0;

template <class Source>
void RunJob(JobState& state, Source& source) {
  batch::StartJob(state, kOutRate10);
  do {
    batch::StartRun(state);
    do {
      batch::NextPeriod(state);
      SimulatePeriod(state, kBell, source);
    } while (!batch::LastPeriodOfRun(state));
    batch::AddRunToTotals(state);
  } while (!batch::LastRunOfJob(state));
  batch::AverageTotals(state);
}

void BM_TamselJob(benchmark::State& benchState) {
  JobState state;
  for (auto _ : benchState) {
    ct::RandomSource source(kJobSeed);
    RunJob(state, source);
    benchmark::DoNotOptimize(state.TotalM);
  }
}
BENCHMARK(BM_TamselJob)->Unit(benchmark::kMicrosecond);

void BM_TamselJobFloor(benchmark::State& benchState) {
  JobState state;
  ct::bench::CountingSource counting(kJobSeed);
  RunJob(state, counting);
  const ct::bench::DrawCounts counts{counting.uniforms(), counting.belows(), 0};
  for (auto _ : benchState)
    benchmark::DoNotOptimize(ct::bench::DrawsAlone(counts, kJobSeed));
  benchState.counters["uniforms"] = static_cast<double>(counts.uniforms);
  benchState.counters["belows"] = static_cast<double>(counts.belows);
}
BENCHMARK(BM_TamselJobFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
