// Tamsel2's job steps on the job state alone: what a job and a run reset, how a run's
// measures go into the totals, and the averages over the runs that had data.
#include <cstddef>
#include <memory>

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "perception/model/run.h"
#include "perception/model/tamsel2_job.h"
#include "perception/model/tamsel2_steps.h"

namespace ct::perception::batch {
namespace {

// A job state as a finished job leaves it: counters, totals, flags and memory in use.
void dirty(BatchJobState& state) {
  // Each field gets a value that a fresh job or run must not keep, so a reset that skips one shows
  // up in the tests below.
  state.RunNo = 1000;
  state.PeriodNo = 5;
  state.MemoryCount = 87;
  for (std::size_t g = 1; g <= kGroups; ++g) {
    for (std::size_t p = 1; p <= kPeriodsPerRun; ++p) {
      state.TotalM[g][p] = 3.5;
      state.TotalPd[g][p] = 0.7;
      state.TotalVar[g][p] = 1.9;
      state.ValidRuns[g][p] = 998;
      state.Missing[g][p] = true;
    }
  }
}

// Compares exactly: a reset stores 0.0 itself, so no rounding can creep in. The Missing flags are
// left out, since they are no total.
void expectTotalsZero(const BatchJobState& state) {
  for (std::size_t g = 1; g <= kGroups; ++g) {
    for (std::size_t p = 1; p <= kPeriodsPerRun; ++p) {
      EXPECT_EQ(state.TotalM[g][p], 0.0);
      EXPECT_EQ(state.TotalPd[g][p], 0.0);
      EXPECT_EQ(state.TotalVar[g][p], 0.0);
      EXPECT_EQ(state.ValidRuns[g][p], 0);
    }
  }
}

TEST(BatchSteps, StartBatchJobReadsTheRateAndStartsFromZero) {
  BatchJobState state;
  dirty(state);
  StartBatchJob(state, {0.4, PopulationDistribution::Bell});
  EXPECT_EQ(state.OutgroupRate, 0.4);
  // The outgroup size follows the rate: 0.4 gives 8 here and 0.05 gives 1 in the last test, 20
  // times the rate in both.
  EXPECT_EQ(state.OutgroupSize, 8);
  EXPECT_EQ(state.RunNo, 0);
  EXPECT_EQ(state.Runs, 1000);
  EXPECT_FALSE(state.Ended);
  expectTotalsZero(state);
}

TEST(BatchSteps, StartRunCountsTheRunAndEmptiesMemoryAndFlags) {
  BatchJobState state;
  dirty(state);
  state.RunNo = 41;
  StartRun(state);
  EXPECT_EQ(state.RunNo, 42);
  EXPECT_EQ(state.PeriodNo, 0);
  EXPECT_EQ(state.MemoryCount, 0);
  for (std::size_t g = 1; g <= kGroups; ++g) {
    for (std::size_t p = 1; p <= kPeriodsPerRun; ++p) {
      EXPECT_FALSE(state.Missing[g][p]);
      // 998 is the count dirty left. Clearing it with the flags would lose the runs already added.
      EXPECT_EQ(state.ValidRuns[g][p], 998) << "the totals run on across runs";
    }
  }
}

TEST(BatchSteps, LoopsEndAfterFivePeriodsAndAThousandRuns) {
  BatchJobState state;
  int periods = 0;
  do {
    // Steps before it asks, so the check sees the period just entered: PeriodNo runs 1 to 5 and
    // the loop ends on 5, not after it.
    NextPeriod(state);
    ++periods;
  } while (!LastPeriodOfRun(state));
  EXPECT_EQ(periods, 5);
  EXPECT_EQ(state.PeriodNo, 5);
  StartBatchJob(state, {0.1, PopulationDistribution::Bell});
  int runs = 0;
  do {
    StartRun(state);
    ++runs;
  } while (!LastRunOfJob(state));
  EXPECT_EQ(runs, 1000);
}

TEST(BatchSteps, AMissingCellAddsToNoTotalAndTheOtherGroupIsUnaffected) {
  BatchJobState state;
  StartBatchJob(state, {0.1, PopulationDistribution::Bell});
  StartRun(state);
  // Halves and whole numbers have exact binary forms, so the doubled sums can be compared with
  // EXPECT_EQ.
  state.MeasureM[kIngroup][3] = 4.0;
  state.MeasurePd[kIngroup][3] = 0.5;
  state.MeasureVar[kIngroup][3] = 1.0;
  // What recall leaves for a group that recalled nothing.
  state.MeasureM[kOutgroup][3] = 0.0;
  // The one measure of a missing cell that is not 0, and so the one that would betray an unguarded
  // addition: two calls would make the total 2.
  state.MeasurePd[kOutgroup][3] = 1.0;
  state.MeasureVar[kOutgroup][3] = 0.0;
  state.Missing[kOutgroup][3] = true;
  // Called twice with no StartRun between, because StartRun would clear the Missing flag set
  // above.
  AddRunToTotals(state);
  AddRunToTotals(state);

  EXPECT_EQ(state.TotalM[kIngroup][3], 8.0);
  EXPECT_EQ(state.TotalPd[kIngroup][3], 1.0);
  EXPECT_EQ(state.TotalVar[kIngroup][3], 2.0);
  EXPECT_EQ(state.ValidRuns[kIngroup][3], 2);
  EXPECT_EQ(state.TotalM[kOutgroup][3], 0.0);
  EXPECT_EQ(state.TotalPd[kOutgroup][3], 0.0) << "the missing cell's Pd of 1 is not added";
  EXPECT_EQ(state.TotalVar[kOutgroup][3], 0.0);
  EXPECT_EQ(state.ValidRuns[kOutgroup][3], 0);
}

// A thousand runs in which: the ingroup has M 1 in odd runs and 2 in even ones in every
// period; the outgroup recalls something in period 4 only in runs 10, 500 and 1000, and
// never in period 5; the ingroup misses period 2 in the last run alone.
class ThousandRuns : public ::testing::Test {
 protected:
  // Plays a whole job with made-up measures in place of simulated ones. Each run's measures and
  // flags must be in place before AddRunToTotals reads them.
  void SetUp() override {
    StartBatchJob(state, {0.1, PopulationDistribution::Bell});
    do {
      StartRun(state);
      const int run = state.RunNo;
      for (std::size_t p = 1; p <= kPeriodsPerRun; ++p) {
        state.MeasureM[kIngroup][p] = run % 2 == 1 ? 1.0 : 2.0;
        state.MeasurePd[kIngroup][p] = 0.5;
        state.MeasureVar[kIngroup][p] = 0.75;
        state.MeasureM[kOutgroup][p] = 0.0;
        state.MeasurePd[kOutgroup][p] = 1.0;
        state.MeasureVar[kOutgroup][p] = 0.0;
        // Missing is the default for the outgroup. This must come before the calls to recalled,
        // which clear the flag for period 4 alone.
        state.Missing[kOutgroup][p] = true;
      }
      if (run == 10) recalled(2.0, 0.1, 1.0);
      if (run == 500) recalled(3.0, 0.2, 2.0);
      if (run == 1000) recalled(7.0, 0.6, 3.0);
      state.Missing[kOutgroup][5] = true;
      // Run 1000 is even, so the ingroup loses an M of 2 here: 500 ones and 499 twos remain.
      if (run == 1000) state.Missing[kIngroup][2] = true;
      AddRunToTotals(state);
    } while (!LastRunOfJob(state));
    AverageTotals(state);
    // Overwrites the last run's flags, so it may come only after the final AddRunToTotals. From
    // here Missing means that no run had data.
    FlagCellsWithoutData(state);
  }

  void recalled(double m, double pd, double var) {
    state.MeasureM[kOutgroup][4] = m;
    state.MeasurePd[kOutgroup][4] = pd;
    state.MeasureVar[kOutgroup][4] = var;
    state.Missing[kOutgroup][4] = false;
  }

  std::unique_ptr<BatchJobState> owned = std::make_unique<BatchJobState>();
  // Bound to what owned points at, so it must stay declared after owned: members are initialised
  // in declaration order.
  BatchJobState& state = *owned;
};

TEST_F(ThousandRuns, ACellWithDataInThreeRunsAveragesOverThoseThree) {
  EXPECT_EQ(state.ValidRuns[kOutgroup][4], 3);
  EXPECT_DOUBLE_EQ(state.TotalM[kOutgroup][4], 4.0);  // (2 + 3 + 7) / 3
  // (0.1 + 0.2 + 0.6) / 3. These tenths have no exact binary form, hence the tolerant comparison.
  EXPECT_DOUBLE_EQ(state.TotalPd[kOutgroup][4], 0.3);
  EXPECT_DOUBLE_EQ(state.TotalVar[kOutgroup][4], 2.0);
  EXPECT_FALSE(state.Missing[kOutgroup][4]);
}

TEST_F(ThousandRuns, ACellWithDataInEveryRunAveragesOverAll) {
  EXPECT_EQ(state.ValidRuns[kIngroup][1], 1000);
  // (500 x 1 + 500 x 2) / 1000, exact in binary.
  EXPECT_EQ(state.TotalM[kIngroup][1], 1.5);
  EXPECT_EQ(state.TotalPd[kIngroup][1], 0.5);
  EXPECT_EQ(state.TotalVar[kIngroup][1], 0.75);
}

TEST_F(ThousandRuns, ACellWithoutDataIsZeroAndFlaggedMissing) {
  EXPECT_EQ(state.ValidRuns[kOutgroup][5], 0);
  // With a count of 0 the division has to be skipped: 0.0 / 0 is NaN, which equals nothing and
  // would fail here.
  EXPECT_EQ(state.TotalM[kOutgroup][5], 0.0);
  EXPECT_EQ(state.TotalPd[kOutgroup][5], 0.0);
  EXPECT_EQ(state.TotalVar[kOutgroup][5], 0.0);
  EXPECT_TRUE(state.Missing[kOutgroup][5]);
}

TEST_F(ThousandRuns, TheLastRunsFlagsGiveWayToTheCellsWithoutData) {
  EXPECT_EQ(state.ValidRuns[kIngroup][2], 999);
  // 1498 / 999, just under 1.5; dividing by 1000 would give 1.498.
  EXPECT_DOUBLE_EQ(state.TotalM[kIngroup][2], (500 * 1.0 + 499 * 2.0) / 999);
  EXPECT_FALSE(state.Missing[kIngroup][2]) << "missing in run 1000 but not on average";
  for (std::size_t p = 1; p <= 3; ++p)
    EXPECT_TRUE(state.Missing[kOutgroup][p]) << "period " << p;
}

// A second job on the same state ends exactly as the same job on a fresh state.
TEST(BatchSteps, TwoJobsInARowTheSecondStartsFromZero) {
  auto reused = std::make_unique<BatchJobState>();
  ct::RandomSource first(11);
  // Rate, distribution and seed all differ from the second job's, so anything carried over would
  // show in the comparison.
  RunBatchJob(*reused, {0.4, PopulationDistribution::Bimodal}, kRunsPerJob, first);
  ct::RandomSource second(12);
  RunBatchJob(*reused, {0.05, PopulationDistribution::Skew}, kRunsPerJob, second);

  auto fresh = std::make_unique<BatchJobState>();
  // A new source with the second job's seed, as the one used above has already moved on.
  ct::RandomSource same(12);
  RunBatchJob(*fresh, {0.05, PopulationDistribution::Skew}, kRunsPerJob, same);

  EXPECT_EQ(reused->RunNo, 1000);
  EXPECT_EQ(reused->OutgroupSize, 1);
  EXPECT_EQ(reused->ValidRuns, fresh->ValidRuns);
  // Equal to the last bit, because both jobs add the same numbers in the same order.
  EXPECT_EQ(reused->TotalM, fresh->TotalM);
  EXPECT_EQ(reused->TotalPd, fresh->TotalPd);
  EXPECT_EQ(reused->TotalVar, fresh->TotalVar);
  EXPECT_EQ(reused->Missing, fresh->Missing);
}

}  // namespace
}  // namespace ct::perception::batch
