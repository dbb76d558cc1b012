// Jobs per second on worker threads, as the command-line tools run them: a batch of
// whole Clarvel jobs on one and on two threads. Compare the jobs_per_second counters.
#include <benchmark/benchmark.h>

#include "cli/clarvel/clarvel_job.h"
#include "cli/common/shard.h"
#include "cli/common/shard_jobs.h"
#include "organisation/model/organisation.h"

namespace {

void BM_ClarvelJobsOnThreads(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  constexpr int kJobs = 16;
  const ct::cli::clarvel::ClarvelSettings settings;  // pyramid, 4.58, 0.15
  for (auto _ : state) {
    auto results =
        ct::cli::RunShardJobs<ct::organisation::Organisation, ct::cli::clarvel::ClarvelJobResult>(
            1, kJobs, ct::cli::Shard{}, 2024, threads, "",
            [&](ct::organisation::Organisation& org, int, int, std::uint64_t seed) {
              return ct::cli::clarvel::RunClarvelJob(settings, seed, org, nullptr);
            });
    benchmark::DoNotOptimize(results);
  }
  state.counters["jobs_per_second"] = benchmark::Counter(
      static_cast<double>(kJobs) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClarvelJobsOnThreads)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
