// Clarvel's model: one period, whole jobs with the fast and with the literal exchange-sort
// reordering, and the floor of a job's draws alone.
#include <benchmark/benchmark.h>

#include "bench/counting_source.h"
#include "bench/draw_floor.h"
#include "common/random_source.h"
#include "organisation/model/clarvel_job.h"

namespace {

using namespace ct::organisation;

constexpr std::uint64_t kJobSeed = 2024;
constexpr OrganisationSettings kPyramidFivePercent{LevelSizesOf(Shape::Pyramid), kFivePercentBias,
                                                   kStandardLeaveChance};

// A pyramid at "5%", run through a few periods so that the levels look as they do
// mid-job; each iteration is then one more period.
void BM_ClarvelPeriod(benchmark::State& state) {
  Organisation org;
  ct::RandomSource source(kJobSeed);
  StartClarvelJob(org, kPyramidFivePercent, source);
  for (int period = 0; period < 5; ++period)
    SimulatePeriod(org, source);
  for (auto _ : state) {
    SimulatePeriod(org, source);
    benchmark::DoNotOptimize(org.MeanScore);
  }
}
BENCHMARK(BM_ClarvelPeriod);

// One whole job (pyramid, "5%"), the same job in every iteration.
template <class Sort>
void BM_ClarvelJob(benchmark::State& state) {
  Organisation org;
  for (auto _ : state) {
    ct::RandomSource source(kJobSeed);
    RunClarvelJob<Sort>(org, kPyramidFivePercent, source);
    benchmark::DoNotOptimize(org.MeanScore);
  }
  state.counters["periods"] = org.PeriodNo;
}
BENCHMARK(BM_ClarvelJob<FastReordering>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClarvelJob<ExchangeReordering>)->Unit(benchmark::kMicrosecond);

// What that job draws: counted once by running it on a counting source.
ct::bench::DrawCounts ClarvelJobDraws() {
  Organisation org;
  ct::bench::CountingSource source(kJobSeed);
  RunClarvelJob(org, kPyramidFivePercent, source);
  return {source.uniforms(), source.belows(), org.HireCount};  // one normal per employee
}

void BM_ClarvelJobFloor(benchmark::State& state) {
  const ct::bench::DrawCounts counts = ClarvelJobDraws();
  for (auto _ : state)
    benchmark::DoNotOptimize(ct::bench::DrawsAlone(counts, kJobSeed));
  state.counters["uniforms"] = static_cast<double>(counts.uniforms);
  state.counters["normals"] = static_cast<double>(counts.normals);
}
BENCHMARK(BM_ClarvelJobFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
