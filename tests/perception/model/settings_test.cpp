// Reading the settings, and the start of a run: the outgroup size each share gives, the
// distribution kept for the job, and what a new run clears.
#include <gtest/gtest.h>
#include <cstddef>

#include "perception/model/job_state.h"
#include "perception/model/run.h"
#include "perception/model/settings.h"

namespace ct::perception {
namespace {

struct RateCase {
  double rate;
  int size;
};

TEST(ReadSettings, OutgroupShareGivesTheOutgroupSize) {
  const RateCase cases[] = {{0.05, 1}, {0.1, 2}, {0.2, 4}, {0.4, 8}};
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.rate);
    JobState state;
    ReadSettings(state, {c.rate, PopulationDistribution::Skew});
    EXPECT_EQ(state.OutgroupRate, c.rate);
    EXPECT_EQ(state.OutgroupSize, c.size);
    EXPECT_EQ(state.Distribution, PopulationDistribution::Skew);
  }
}

TEST(ReadSettings, TheOfferedSharesAreTheFourOfTheWindows) {
  EXPECT_EQ(kOutgroupRates, (std::array<double, 4>{0.05, 0.1, 0.2, 0.4}));
}

// A state as a previous run leaves it: periods counted, memory filled, some flags set.
JobState StateAfterEarlierRun() {
  JobState state;
  state.PeriodNo = 5;
  state.MemoryCount = 42;
  state.Missing[kIngroup][2] = true;
  state.Missing[kOutgroup][5] = true;
  return state;
}

bool AnyMissing(const JobState& state) {
  for (std::size_t group = 1; group <= kGroups; ++group) {
    for (std::size_t period = 1; period <= kPeriodsPerRun; ++period) {
      if (state.Missing[group][period]) return true;
    }
  }
  return false;
}

TEST(ReadSettings, LeavesTheRunAsItIs) {
  JobState state = StateAfterEarlierRun();
  ReadSettings(state, {0.2, PopulationDistribution::Bell});
  EXPECT_EQ(state.PeriodNo, 5);
  EXPECT_EQ(state.MemoryCount, 42);
  EXPECT_TRUE(state.Missing[kIngroup][2]);
}

TEST(StartRun, EmptiesTheMemoryAndClearsPeriodsAndFlags) {
  JobState state = StateAfterEarlierRun();
  StartRun(state);
  EXPECT_EQ(state.PeriodNo, 0);
  EXPECT_EQ(state.MemoryCount, 0);
  EXPECT_FALSE(AnyMissing(state));
  NextPeriod(state);
  EXPECT_EQ(state.PeriodNo, 1);
  EXPECT_FALSE(LastPeriodOfRun(state));
}

}  // namespace
}  // namespace ct::perception
