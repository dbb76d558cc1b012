// A whole Tamsel2 job, 1000 runs of 5 periods, run without a window from a seeded source.
// The averages cannot be pinned, but they must be plausible: means within the categories,
// differentiation below 1, and the symmetric distributions perceived around category 4.
#include <cstddef>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "perception/model/tamsel2_job.h"

namespace ct::perception {
namespace {

constexpr PopulationDistribution kBell = PopulationDistribution::Bell;
constexpr PopulationDistribution kSkew = PopulationDistribution::Skew;
constexpr PopulationDistribution kBimodal = PopulationDistribution::Bimodal;

struct JobCase {
  const char* name;
  PerceptionSettings settings;
  double minIngroupMean;  // bounds on the ingroup's averaged M in every period
  double maxIngroupMean;
};

class HeadlessBatchJob : public ::testing::TestWithParam<JobCase> {};

TEST_P(HeadlessBatchJob, AveragesArePlausible) {
  const JobCase& c = GetParam();
  auto state = std::make_unique<batch::BatchJobState>();
  ct::RandomSource source(20240611);

  batch::RunBatchJob(*state, c.settings, batch::kRunsPerJob, source);

  EXPECT_EQ(state->RunNo, 1000);
  EXPECT_EQ(state->PeriodNo, 5);
  for (std::size_t group = 1; group <= kGroups; ++group) {
    for (std::size_t period = 1; period <= kPeriodsPerRun; ++period) {
      SCOPED_TRACE(::testing::Message() << "group " << group << ", period " << period);
      const int runs = state->ValidRuns[group][period];
      ASSERT_GE(runs, 0);
      ASSERT_LE(runs, 1000);
      EXPECT_EQ(state->Missing[group][period], runs == 0);
      if (runs == 0) {
        EXPECT_EQ(state->TotalM[group][period], 0.0);
        continue;
      }
      EXPECT_GE(state->TotalM[group][period], 1.0);
      EXPECT_LE(state->TotalM[group][period], 7.0);
      EXPECT_GE(state->TotalPd[group][period], 0.0);
      EXPECT_LT(state->TotalPd[group][period], 1.0);
      EXPECT_GE(state->TotalVar[group][period], 0.0);
      EXPECT_LE(state->TotalVar[group][period], 9.0);
    }
  }
  for (std::size_t period = 1; period <= kPeriodsPerRun; ++period) {
    SCOPED_TRACE(::testing::Message() << "period " << period);
    // With 12 or more ingroup members a period, the ingroup almost always recalls someone.
    EXPECT_GT(state->ValidRuns[kIngroup][period], 900);
    EXPECT_GE(state->TotalM[kIngroup][period], c.minIngroupMean);
    EXPECT_LE(state->TotalM[kIngroup][period], c.maxIngroupMean);
  }
  // The memory grows over the run, so the ingroup is seen more differentiated later on.
  EXPECT_GT(state->TotalPd[kIngroup][5], state->TotalPd[kIngroup][1]);
  // Fewer outgroup exemplars: the outgroup is seen as the more homogeneous group.
  EXPECT_LT(state->TotalPd[kOutgroup][5], state->TotalPd[kIngroup][5]);
}

INSTANTIATE_TEST_SUITE_P(
    SettingsAcrossTheWindow, HeadlessBatchJob,
    ::testing::Values(JobCase{"FivePercentBell", {0.05, SharesOf(kBell)}, 3.8, 4.2},
                      JobCase{"TenPercentSkew", {0.1, SharesOf(kSkew)}, 1.5, 3.0},
                      JobCase{"TwentyPercentBimodal", {0.2, SharesOf(kBimodal)}, 3.8, 4.2},
                      JobCase{"FortyPercentBell", {0.4, SharesOf(kBell)}, 3.8, 4.2}),
    [](const ::testing::TestParamInfo<JobCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ct::perception
