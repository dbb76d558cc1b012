// Runs that stop at a chosen precision cover the true mean at the interval's nominal rate,
// however the first jobs happen to vary: thousands of seeded runs of Tamsel2 (5 runs a job,
// so each takes a few microseconds) aimed at Pd of the outgroup in period 5, each run's 95 %
// interval checked against the mean of a million jobs kept in fixtures/ with its standard
// error (made by fixtures/make_precision_coverage_mean.sh). 3000 runs tell a coverage of 0.95
// from one of 0.93 (the standard error of the count is 0.004): a first look after 10 jobs, as
// runs once had, covers about 0.936 at the loose target, whose jobs would stop after 25.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/experiment/job_set_run.h"
#include "common/experiment/model_figures.h"
#include "common/experiment/precision.h"
#include "common/report/record_reader.h"
#include "common/report/summary.h"
#include "perception/job_set/tamsel_job_set.h"

namespace {

using ct::perception::batch::TamselJobSet;
using nlohmann::json;

struct TrueMean {
  TamselJobSet::Settings settings;
  std::string statistic;
  double mean = 0.0;
  double standardError = 0.0;
};

TrueMean ReadTrueMean() {
  std::ifstream file(CT_PRECISION_COVERAGE_MEAN);
  const json fixture = json::parse(file);
  return {TamselJobSet::SettingsFromJson(ct::report::Record(fixture.at("settings"))),
          fixture.at("statistic"), fixture.at("mean"), fixture.at("standard_error")};
}

struct Covered {
  int runs = 0;
  int covering = 0;
  int fewestJobs = 0;
  int mostJobs = 0;
  int atFirstLook = 0;  // runs that stopped after the minimum of jobs
  int notReached = 0;
  int intervalsNotTheReports = 0;
};

// The runs of seeds 1..runs aimed at `target`, on two threads, each run on one.
Covered RunAimed(const TrueMean& truth, double target, int runs) {
  const auto statistic = ct::experiment::FindModelStatistic<TamselJobSet>(truth.statistic);
  std::atomic<int> covering = 0, notReached = 0, mismatched = 0, atFirstLook = 0;
  std::atomic<int> fewest = 1 << 30, most = 0;
  const auto runSeeds = [&](int first) {
    for (int seed = first; seed <= runs; seed += 2) {
      ct::experiment::JobSetRun<TamselJobSet> run;
      run.jobs = 5000;
      run.seed = static_cast<std::uint64_t>(seed);
      run.threads = 1;
      run.precision = ct::experiment::PrecisionTarget{truth.statistic, target};
      run.statistic = statistic;
      ct::experiment::RunWatch watch;
      const auto results = ct::experiment::RunJobSet<TamselJobSet>({truth.settings}, run, watch);
      const auto& combination = results.combinations.at(0);
      std::vector<double> values;
      for (const auto& job : combination.jobs)
        values.push_back(*statistic->value(job, combination.settings));
      const ct::report::Summary summary = ct::report::Summarize(values);
      const int jobs = static_cast<int>(values.size());
      int seen = fewest.load();
      while (jobs < seen && !fewest.compare_exchange_weak(seen, jobs)) {
      }
      seen = most.load();
      while (jobs > seen && !most.compare_exchange_weak(seen, jobs)) {
      }
      if (jobs == ct::experiment::kJobsBeforeFirstLook) ++atFirstLook;
      if (!combination.precision || !combination.precision->reached) ++notReached;
      if (!combination.precision || combination.precision->halfWidth != summary.ci95) ++mismatched;
      if (summary.ci95 && std::fabs(summary.mean - truth.mean) <= *summary.ci95) ++covering;
    }
  };
  std::thread other(runSeeds, 2);
  runSeeds(1);
  other.join();
  return {runs, covering, fewest, most, atFirstLook, notReached, mismatched};
}

TEST(PrecisionCoverage, IntervalsCoverTheTrueMeanAtTheirNominalRate) {
  const TrueMean truth = ReadTrueMean();
  // The true mean is known far better than any run's interval: its error moves no run's
  // verdict that matters.
  ASSERT_LT(truth.standardError, 0.002);
  const struct {
    const char* name;
    double target;
    double atFirstLookLow, atFirstLookHigh;  // the share of runs stopped at the first look
  } cases[] = {
      // The jobs' spread gives ± 0.05 after about 25 jobs: a run that looked early would
      // stop on a lucky first block; every run looks first after the minimum instead.
      {"LooseTargetRunsTheMinimum", 0.05, 1.0, 1.0},
      // About 160 jobs: the runs stop at their second or third look.
      {"TightTargetStopsAfterTheMinimum", 0.02, 0.0, 0.05},
  };
  constexpr int kRuns = 3000;
  for (const auto& c : cases) {
    const Covered covered = RunAimed(truth, c.target, kRuns);
    const double coverage = static_cast<double>(covered.covering) / covered.runs;
    std::printf("%s: %d of %d runs covered the mean (%.4f), %d stopped at the first look\n", c.name,
                covered.covering, covered.runs, coverage, covered.atFirstLook);
    EXPECT_GE(coverage, 0.94) << c.name << ": " << covered.covering << " of " << covered.runs;
    EXPECT_LE(coverage, 0.96) << c.name << ": " << covered.covering << " of " << covered.runs;
    EXPECT_EQ(covered.fewestJobs, ct::experiment::kJobsBeforeFirstLook) << c.name;
    const double atFirstLook = static_cast<double>(covered.atFirstLook) / covered.runs;
    EXPECT_GE(atFirstLook, c.atFirstLookLow) << c.name;
    EXPECT_LE(atFirstLook, c.atFirstLookHigh) << c.name;
    EXPECT_LT(covered.mostJobs, 5000) << c.name;
    EXPECT_EQ(covered.notReached, 0) << c.name;
    EXPECT_EQ(covered.intervalsNotTheReports, 0) << c.name << ": the precision is the summary's";
  }
}

}  // namespace
