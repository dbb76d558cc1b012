// How long Clarvel jobs run, from the model's rule that each of the first staff leaves with
// the leave chance in every period: the chance of running longer, checked by hand at its
// ends and against seeded jobs of the model itself; the lowest leave chance a period limit
// allows and the line that refuses a lower one; and the expected periods under a limit.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "organisation/model/clarvel_job.h"
#include "organisation/model/job_length.h"

namespace {

using namespace ct::organisation;

TEST(ClarvelJobLength, ChanceOfRunningLongerAtItsEnds) {
  EXPECT_EQ(ChanceOfRunningLonger(0.15, 0), 1.0) << "every job runs a period";
  // Half of 1424 people leave each period: after 40 periods someone is left with chance
  // about 1424 / 2^40.
  EXPECT_NEAR(ChanceOfRunningLonger(0.5, 40) / (1424.0 / std::pow(2.0, 40)), 1.0, 1e-6);
  EXPECT_EQ(ChanceOfRunningLonger(1e-300, 1e8), 1.0) << "a job that would never end";
}

TEST(ClarvelJobLength, AtTheLowestLeaveChanceHalfTheJobsReachTheLimit) {
  for (const int limit : {200, 100'000, 100'000'000}) {
    const double lowest = LowestLeaveChance(limit);
    EXPECT_NEAR(ChanceOfRunningLonger(lowest, limit), 0.5, 1e-9) << limit;
  }
  EXPECT_NEAR(LowestLeaveChance(100'000), 7.6277e-5, 1e-9);
}

// The chance named as the lowest allowed is rounded up, so that it is itself allowed.
TEST(ClarvelJobLength, RefusesALeaveChanceBelowTheLowestNamingIt) {
  EXPECT_FALSE(TooLowLeaveChance(7.63e-5, "7.63e-05", "--turnover", 100'000, "--max-periods"));
  EXPECT_EQ(TooLowLeaveChance(7.6e-5, "7.6e-5", "--turnover", 100'000, "--max-periods"),
            "--turnover: '7.6e-5' is too low for --max-periods 100000: most jobs would be "
            "stopped there before the first staff is replaced; allowed: a chance p with "
            "7.63e-05 <= p < 1, or a larger --max-periods");
  EXPECT_EQ(TooLowLeaveChance(0.001, "0.001", "turnover", 100, "max_periods"),
            "turnover: '0.001' is too low for max_periods 100: most jobs would be stopped there "
            "before the first staff is replaced; allowed: a chance p with 0.0735 <= p < 1, or a "
            "larger max_periods");
  EXPECT_FALSE(TooLowLeaveChance(0.0735, "0.0735", "turnover", 100, "max_periods"));
}

TEST(ClarvelJobLength, MeanJobLengthSumsTheChancesUpToTheLimit) {
  double sum = 0.0;
  for (int n = 0; n < 40; ++n)
    sum += ChanceOfRunningLonger(0.15, n);
  EXPECT_DOUBLE_EQ(MeanJobLength(0.15, 40), sum);
  EXPECT_NEAR(MeanJobLength(1e-7, 100), 100.0, 1e-6) << "every job runs to the limit";
  EXPECT_NEAR(MeanJobLength(1e-6, 1'000'000) / MeanJobLength(1e-6, 100'000'000),
              1'000'000 / MeanJobLength(1e-6, 100'000'000), 1e-3);
}

// Seeded jobs of the model: their mean length and the share longer than 20 periods agree
// with the rule within a few standard errors.
TEST(ClarvelJobLength, AgreesWithTheModelsJobs) {
  constexpr int kJobs = 300;
  constexpr double kLeaveChance = 0.3;
  auto org = std::make_unique<Organisation>();
  double sum = 0.0;
  double squares = 0.0;
  int longer = 0;
  for (int job = 0; job < kJobs; ++job) {
    ct::RandomSource source(1000 + job);
    RunClarvelJob(*org, {LevelSizesOf(Shape::Pyramid), kFivePercentBias, kLeaveChance}, source);
    sum += org->PeriodNo;
    squares += static_cast<double>(org->PeriodNo) * org->PeriodNo;
    longer += org->PeriodNo > 20;
  }
  const double mean = sum / kJobs;
  const double sd = std::sqrt((squares - kJobs * mean * mean) / (kJobs - 1));
  EXPECT_NEAR(mean, MeanJobLength(kLeaveChance, 1'000'000), 4.0 * sd / std::sqrt(kJobs));
  const double chance = ChanceOfRunningLonger(kLeaveChance, 20);
  EXPECT_NEAR(static_cast<double>(longer) / kJobs, chance,
              4.0 * std::sqrt(chance * (1.0 - chance) / kJobs));
}

// A job stops at the limit without replacing the first staff; within it, it runs as ever.
TEST(ClarvelJobLength, TheModelsLoopStopsAtThePeriodLimit) {
  auto limited = std::make_unique<ct::organisation::Organisation>();
  auto whole = std::make_unique<ct::organisation::Organisation>();
  ct::RandomSource a(7);
  ct::RandomSource b(7);
  ct::organisation::RunClarvelJob(*whole, {}, a);
  ct::organisation::RunClarvelJob(*limited, {}, b, ct::NoObserver{}, whole->PeriodNo - 1);
  EXPECT_EQ(limited->PeriodNo, whole->PeriodNo - 1);
  EXPECT_FALSE(limited->Finished);
  ct::organisation::RunClarvelJob(*limited, {}, b = ct::RandomSource(7), ct::NoObserver{},
                                  whole->PeriodNo);
  EXPECT_TRUE(limited->Finished);
  EXPECT_EQ(limited->MeanScore, whole->MeanScore);
}

}  // namespace
