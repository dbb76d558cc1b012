// Tamsel2's model: one whole job (1000 runs of 5 periods, the window's job without the
// drawing), and the floor of its draws alone.
#include <benchmark/benchmark.h>

#include "bench/counting_source.h"
#include "bench/draw_floor.h"
#include "common/random_source.h"
#include "perception/model/settings.h"
#include "perception/model/tamsel2_job.h"

namespace {

using namespace ct::perception;

constexpr std::uint64_t kJobSeed = 2024;
constexpr PerceptionSettings kTenPercentBell{kOutgroupRates[1], PopulationDistribution::Bell};

void BM_TamselJob(benchmark::State& benchState) {
  // Made once outside the loop and handed to every iteration, so setting it up is not part of the
  // timing.
  batch::BatchJobState state;
  for (auto _ : benchState) {
    // Seeded anew in each iteration, so that each one starts from the same draws; a source kept
    // across iterations would give each of them a different job.
    ct::RandomSource source(kJobSeed);
    batch::RunBatchJob(state, kTenPercentBell, batch::kRunsPerJob, source);
    benchmark::DoNotOptimize(state.TotalM);
  }
}
BENCHMARK(BM_TamselJob)->Unit(benchmark::kMicrosecond);

void BM_TamselJobFloor(benchmark::State& benchState) {
  batch::BatchJobState state;
  // The counting run takes the seed and settings of BM_TamselJob and stays outside the timed loop,
  // so only DrawsAlone is measured.
  ct::bench::CountingSource counting(kJobSeed);
  batch::RunBatchJob(state, kTenPercentBell, batch::kRunsPerJob, counting);
  // With 0 normals DrawsAlone takes no logarithm or square root: it sums the uniforms, then the
  // belows.
  const ct::bench::DrawCounts counts{counting.uniforms(), counting.belows(), 0};
  for (auto _ : benchState)
    benchmark::DoNotOptimize(ct::bench::DrawsAlone(counts, kJobSeed));
  benchState.counters["uniforms"] = static_cast<double>(counts.uniforms);
  benchState.counters["belows"] = static_cast<double>(counts.belows);
}
BENCHMARK(BM_TamselJobFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
