// The job pool with a tiny tool whose job reports its own seed and watches as many periods as
// its setting says: every job of the shard runs once with the seed of (seed, c, j), its result
// lands in its own slot whatever the threads, scratch states are the workers' own, a series
// watches every job it runs, and a failing job fails the whole run; and with a tool whose jobs
// never end, that a signal's request to stop ends every job between two periods.
#include <atomic>
#include <csignal>
#include <cstdint>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cli/common/interruption.h"
#include "cli/common/job_pool.h"
#include "tests/cli/tool_run.h"

namespace {

using namespace ct::cli;

struct CountingTool {
  using Settings = int;  // periods per job; a negative number makes the job fail
  struct JobResult {
    std::uint64_t seed = 0;
    bool ran = false;
    int jobsBeforeOnItsScratch = 0;
  };
  struct Scratch {
    int jobsRun = 0;
  };

  template <class PeriodDone>
  static JobResult RunJob(Scratch& scratch, const Settings& periods, std::uint64_t seed,
                          PeriodDone&& periodDone) {
    if (periods < 0) throw std::runtime_error("job failed");
    for (int period = 1; period <= periods; ++period)
      periodDone(period);
    return JobResult{seed, true, scratch.jobsRun++};
  }
  static double ExpectedPeriods(const Settings& periods) { return periods; }
};

static_assert(JobRunner<CountingTool>);

JobSet<int> TwoCombinations(int jobs, int threads, Shard shard = {}) {
  RunOptions run;
  run.jobs = jobs;
  run.seed = 99;
  run.threads = threads;
  run.shard = shard;
  return JobSet<int>{{2, 3}, run};
}

TEST(JobSeed, DiffersByCombinationAndJob) {
  EXPECT_NE(JobSeed(1, 0, 1), JobSeed(1, 1, 0));
  EXPECT_NE(JobSeed(1, 0, 0), JobSeed(2, 0, 0));
  EXPECT_EQ(JobSeed(9, 2, 3), JobSeed(9, 2, 3));
}

TEST(RunJobs, EveryJobRunsOnceWithItsOwnSeedInItsOwnSlotWhateverTheThreads) {
  for (const int threads : {1, 2, 3, 8}) {
    const auto results = RunJobs<CountingTool>(TwoCombinations(7, threads), "");
    EXPECT_EQ(results.seed, 99u);
    ASSERT_EQ(results.combinations.size(), 2u);
    int firstJobsOfAScratch = 0;
    for (std::size_t c = 0; c < 2; ++c) {
      EXPECT_EQ(results.combinations[c].settings, c == 0 ? 2 : 3);
      ASSERT_EQ(results.combinations[c].jobs.size(), 7u);
      for (std::size_t j = 0; j < 7; ++j) {
        const auto& job = results.combinations[c].jobs[j];
        EXPECT_TRUE(job.ran);
        EXPECT_EQ(job.seed, JobSeed(99, c, j)) << threads << " threads, job " << c << "/" << j;
        if (job.jobsBeforeOnItsScratch == 0) ++firstJobsOfAScratch;
      }
    }
    // One scratch state per worker, reused from job to job.
    EXPECT_GE(firstJobsOfAScratch, 1);
    EXPECT_LE(firstJobsOfAScratch, threads);
  }
}

// A shard keeps its own jobs alone, in job order, each with the seed of its number in the
// whole job set.
TEST(RunJobs, AShardRunsAndHoldsOnlyItsOwnJobs) {
  struct Case {
    int jobs;
    Shard shard;
    std::vector<std::uint64_t> ownJobs;
  };
  const std::vector<Case> cases = {
      {5, {1, 1}, {0, 1, 2, 3, 4}},
      {5, {1, 3}, {0, 3}},
      {5, {2, 3}, {1, 4}},
      {5, {3, 3}, {2}},
      {2, {3, 3}, {}},
      {7, {7, 7}, {6}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& one = cases[i];
    const auto results = RunJobs<CountingTool>(TwoCombinations(one.jobs, 2, one.shard), "");
    for (std::size_t c = 0; c < 2; ++c) {
      std::vector<std::uint64_t> seeds;
      for (const auto& job : results.combinations[c].jobs) {
        EXPECT_TRUE(job.ran) << "case " << i;
        seeds.push_back(job.seed);
      }
      std::vector<std::uint64_t> expected;
      for (const std::uint64_t job : one.ownJobs)
        expected.push_back(JobSeed(99, c, job));
      EXPECT_EQ(seeds, expected) << "case " << i << ", combination " << c;
    }
  }
}

// Counts the periods it is shown, by combination and job.
class PeriodCounts {
 public:
  bool IsOpen() const { return true; }
  auto PeriodObserver(int combination, int job) {
    return [this, combination, job](int) {
      const std::lock_guard lock(mutex_);
      ++counts_[{combination, job}];
    };
  }
  void Write(std::uint64_t) {}
  void Publish() {}
  const std::map<std::pair<int, int>, int>& Counts() const { return counts_; }

 private:
  std::mutex mutex_;
  std::map<std::pair<int, int>, int> counts_;
};

static_assert(JobSeries<PeriodCounts>);
static_assert(JobSeries<NoSeries>);

TEST(RunJobs, TheSeriesWatchesEveryPeriodOfEveryJobRun) {
  PeriodCounts series;
  RunJobs<CountingTool>(TwoCombinations(3, 2, Shard{1, 2}), "", series);
  const std::map<std::pair<int, int>, int> expected{
      {{0, 0}, 2}, {{0, 2}, 2}, {{1, 0}, 3}, {{1, 2}, 3}};
  EXPECT_EQ(series.Counts(), expected);
}

TEST(RunJobs, AFailingJobFailsTheRun) {
  RunOptions run;
  run.jobs = 6;
  run.threads = 2;
  const JobSet<int> jobSet{{1, -1}, run};
  EXPECT_THROW(RunJobs<CountingTool>(jobSet, ""), std::runtime_error);
}

// A tool whose jobs would run for ever; it counts the periods run by all its jobs.
std::atomic<long long> endlessPeriods{0};

struct EndlessTool {
  using Settings = int;
  struct JobResult {};
  struct Scratch {};

  template <class PeriodDone>
  static JobResult RunJob(Scratch&, const Settings&, std::uint64_t, PeriodDone&& periodDone) {
    while (true) {
      ++endlessPeriods;
      periodDone(0);
    }
  }
  static double ExpectedPeriods(const Settings&) { return 1e9; }
};

static_assert(JobRunner<EndlessTool>);

TEST(RunJobs, ASignalsRequestToStopEndsEveryJobBetweenTwoPeriods) {
  ClearInterruption();
  endlessPeriods = 0;
  RunOptions run;
  run.jobs = 4;
  run.threads = 2;
  const JobSet<int> jobSet{{1}, run};
  // The request comes from another thread, as a signal handler's flag would.
  std::thread signal([] {
    ct::cli::testing::Await([] { return endlessPeriods > 1000; });
    RequestInterruption(SIGINT);
  });
  EXPECT_THROW(RunJobs<EndlessTool>(jobSet, ""), Interrupted);
  signal.join();
  EXPECT_EQ(InterruptingSignal(), SIGINT);
  ClearInterruption();
}

TEST(RunJobs, NoJobStartsOnceStopIsRequested) {
  ClearInterruption();
  RequestInterruption(SIGTERM);
  PeriodCounts series;
  EXPECT_THROW(RunJobs<CountingTool>(TwoCombinations(3, 2), "", series), Interrupted);
  EXPECT_TRUE(series.Counts().empty());
  ClearInterruption();
}

}  // namespace
