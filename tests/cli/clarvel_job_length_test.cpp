// How long Clarvel jobs run, from the model's rule that each of the first staff leaves with
// the turnover chance in every period: the chance of running longer, checked by hand at its
// ends and against seeded jobs of the model itself; the lowest turnover a period limit allows;
// and the expected periods under a limit.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "cli/clarvel/job_length.h"
#include "common/random_source.h"
#include "organisation/model/clarvel_job.h"

namespace {

using namespace ct::cli::clarvel;

TEST(ClarvelJobLength, ChanceOfRunningLongerAtItsEnds) {
  EXPECT_EQ(ChanceOfRunningLonger(0.15, 0), 1.0) << "every job runs a period";
  // Half of 1424 people leave each period: after 40 periods someone is left with chance
  // about 1424 / 2^40.
  EXPECT_NEAR(ChanceOfRunningLonger(0.5, 40) / (1424.0 / std::pow(2.0, 40)), 1.0, 1e-6);
  EXPECT_EQ(ChanceOfRunningLonger(1e-300, 1e8), 1.0) << "a job that would never end";
}

TEST(ClarvelJobLength, AtTheLowestTurnoverHalfTheJobsReachTheLimit) {
  for (const int limit : {200, 100'000, 100'000'000}) {
    const double lowest = LowestTurnover(limit);
    EXPECT_NEAR(ChanceOfRunningLonger(lowest, limit), 0.5, 1e-9) << limit;
  }
  EXPECT_NEAR(LowestTurnover(100'000), 7.6277e-5, 1e-9);
}

TEST(ClarvelJobLength, ExpectedPeriodsSumTheChancesUpToTheLimit) {
  double sum = 0.0;
  for (int n = 0; n < 40; ++n)
    sum += ChanceOfRunningLonger(0.15, n);
  EXPECT_DOUBLE_EQ(ExpectedPeriods(0.15, 40), sum);
  EXPECT_NEAR(ExpectedPeriods(1e-7, 100), 100.0, 1e-6) << "every job runs to the limit";
  EXPECT_NEAR(ExpectedPeriods(1e-6, 1'000'000) / ExpectedPeriods(1e-6, 100'000'000),
              1'000'000 / ExpectedPeriods(1e-6, 100'000'000), 1e-3);
}

// Seeded jobs of the model: their mean length and the share longer than 20 periods agree
// with the rule within a few standard errors.
TEST(ClarvelJobLength, AgreesWithTheModelsJobs) {
  constexpr int kJobs = 300;
  constexpr double kTurnover = 0.3;
  auto org = std::make_unique<ct::organisation::Organisation>();
  double sum = 0.0;
  double squares = 0.0;
  int longer = 0;
  for (int job = 0; job < kJobs; ++job) {
    ct::RandomSource source(1000 + job);
    ct::organisation::RunClarvelJob(*org, {ct::organisation::Shape::Pyramid, 4.58, kTurnover},
                                    source);
    sum += org->PeriodNo;
    squares += static_cast<double>(org->PeriodNo) * org->PeriodNo;
    longer += org->PeriodNo > 20;
  }
  const double mean = sum / kJobs;
  const double sd = std::sqrt((squares - kJobs * mean * mean) / (kJobs - 1));
  EXPECT_NEAR(mean, ExpectedPeriods(kTurnover, 1'000'000), 4.0 * sd / std::sqrt(kJobs));
  const double chance = ChanceOfRunningLonger(kTurnover, 20);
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
