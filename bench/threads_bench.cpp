// Jobs per second on worker threads, as the command-line tools run them: a job set of
// whole Clarvel jobs on one and on two threads. Compare the jobs_per_second counters.
#include <benchmark/benchmark.h>

#include "cli/common/job_pool.h"
#include "cli/common/options.h"
#include "organisation/job_set/clarvel_job_set.h"

namespace {

using ct::organisation::ClarvelJobSet;

void BM_ClarvelJobsOnThreads(benchmark::State& state) {
  constexpr int kJobs = 16;
  ct::cli::JobSet<ClarvelJobSet::Settings> jobSet;
  jobSet.combinations.push_back(ClarvelJobSet::Settings{});  // the standard settings
  jobSet.run.jobs = kJobs;
  jobSet.run.seed = 2024;
  jobSet.run.threads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto results = ct::cli::RunJobs<ClarvelJobSet>(jobSet, "");
    benchmark::DoNotOptimize(results);
  }
  state.counters["jobs_per_second"] = benchmark::Counter(
      static_cast<double>(kJobs) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClarvelJobsOnThreads)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
