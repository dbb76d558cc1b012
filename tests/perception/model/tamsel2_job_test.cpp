// Tamsel2's whole-job loop: the order in which it runs periods and runs, what it tells its
// observer, and a job advanced in slices of any size ending exactly as one run whole.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "perception/model/tamsel2_job.h"

namespace ct::perception::batch {
namespace {

// Seeded jobs run either in one RunBatchJob call or through StartBatchJob and repeated
// AdvanceBatchJob calls until one returns true, and the tests compare the job states left behind.
// An observer, where given, is called once per period.
constexpr PerceptionSettings kTwentyPercentBimodal{0.2, SharesOf(PopulationDistribution::Bimodal)};

struct PeriodSeen {
  std::int32_t run;
  std::int32_t period;
  std::uint16_t memoryCount;
};

TEST(BatchJob, ObserverSeesEveryPeriodOfEveryRunInOrder) {
  auto state = std::make_unique<BatchJobState>();
  ct::RandomSource source(5);
  std::vector<PeriodSeen> seen;
  RunBatchJob(*state, kTwentyPercentBimodal, 3, source, [&seen](const BatchJobState& now) {
    seen.push_back({now.RunNo, now.PeriodNo, now.MemoryCount});
  });
  ASSERT_EQ(seen.size(), 15u);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].run, static_cast<std::int32_t>(i / 5 + 1));
    EXPECT_EQ(seen[i].period, static_cast<std::int32_t>(i % 5 + 1));
    // Counts are compared only within a run, because a new run starts with an empty memory: entry
    // 5, period 1 of run 2, may hold less than entry 4.
    if (seen[i].period > 1) {
      EXPECT_GE(seen[i].memoryCount, seen[i - 1].memoryCount);
    }
  }
  EXPECT_TRUE(state->Ended);
  EXPECT_EQ(state->RunNo, 3);
  EXPECT_EQ(state->PeriodNo, 5);
}

class SlicedBatchJob : public ::testing::TestWithParam<std::int64_t> {};

TEST_P(SlicedBatchJob, EndsExactlyAsTheWholeJob) {
  auto whole = std::make_unique<BatchJobState>();
  ct::RandomSource wholeSource(2026);
  RunBatchJob(*whole, kTwentyPercentBimodal, kRunsPerJob, wholeSource);

  auto sliced = std::make_unique<BatchJobState>();
  ct::RandomSource slicedSource(2026);
  StartBatchJob(*sliced, kTwentyPercentBimodal);
  int calls = 0;
  while (!AdvanceBatchJob(*sliced, slicedSource, GetParam()))
    ++calls;
  // The finishing call is not counted in the loop, hence the + 1. The division rounds up: slices
  // of 7 take 714 full calls and one of 2 periods, 715 in all.
  EXPECT_EQ(calls + 1, (5000 + GetParam() - 1) / GetParam());
  EXPECT_EQ(sliced->TotalM, whole->TotalM);
  EXPECT_EQ(sliced->TotalPd, whole->TotalPd);
  EXPECT_EQ(sliced->TotalVar, whole->TotalVar);
  EXPECT_EQ(sliced->ValidRuns, whole->ValidRuns);
  EXPECT_EQ(sliced->Missing, whole->Missing);
  // Equal results could hide a surplus draw at the end; the next value from both sources would
  // show it.
  EXPECT_EQ(slicedSource.uniform(), wholeSource.uniform()) << "the same draws were made";
}

INSTANTIATE_TEST_SUITE_P(SliceSizes, SlicedBatchJob, ::testing::Values(1, 3, 5, 7, 999, 5000));

TEST(BatchJob, AnEndedJobRunsNoMorePeriods) {
  auto state = std::make_unique<BatchJobState>();
  ct::RandomSource source(8);
  RunBatchJob(*state, kTwentyPercentBimodal, 2, source);
  const BatchJobState ended = *state;
  int periods = 0;
  // Asking for 10 more periods must report the end at once; averaging again would divide the
  // finished totals a second time.
  EXPECT_TRUE(AdvanceBatchJob(*state, source, 10, [&periods](const BatchJobState&) { ++periods; }));
  EXPECT_EQ(periods, 0);
  EXPECT_EQ(state->TotalM, ended.TotalM);
  EXPECT_EQ(state->RunNo, 2);
}

}  // namespace
}  // namespace ct::perception::batch
