// Reading the settings, and the start of a run: the outgroup size each share gives, the
// distribution kept for the job, and what a new run clears.
#include <gtest/gtest.h>
#include <array>
#include <cstddef>
#include <string_view>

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
    ReadSettings(state, {c.rate, SharesOf(PopulationDistribution::Skew)});
    EXPECT_EQ(state.OutgroupRate, c.rate);
    EXPECT_EQ(state.OutgroupSize, c.size);
    EXPECT_EQ(state.Cumulative, CumulativeDistribution(PopulationDistribution::Skew));
  }
}

TEST(ReadSettings, TheOfferedSharesAreTheFourOfTheWindows) {
  EXPECT_EQ(kOutgroupRates, (std::array<double, 4>{0.05, 0.1, 0.2, 0.4}));
}

// The tools name the rates without the window's leading space, and take other percentages
// besides, but no share written as a plain number.
TEST(SettingTables, TheWindowsItemsAndTheToolsNamesStandForTheSameValues) {
  EXPECT_EQ(CaptionsOf(kOutgroupRateNames),
            (std::array<std::string_view, 4>{" 5%", "10%", "20%", "40%"}));
  EXPECT_EQ(kOutgroupRateSetting.Read("5%"), 0.05);
  EXPECT_EQ(kOutgroupRateSetting.Read("40%"), 0.4);
  EXPECT_FALSE(kOutgroupRateSetting.Read(" 5%"));
  EXPECT_FALSE(kOutgroupRateSetting.Read("0.1"));
  EXPECT_EQ(kOutgroupRateSetting.Read("15%"), 0.15);
  EXPECT_FALSE(kOutgroupRateSetting.Read("100%"));
  EXPECT_EQ(CaptionsOf(kDistributionNames),
            (std::array<std::string_view, 3>{"bell", "skew", "bimodal"}));
  EXPECT_EQ(kDistributionSetting.Read("bimodal"), SharesOf(PopulationDistribution::Bimodal));
  const TamselSettings standard;
  EXPECT_EQ(standard.outgroupRate, 0.1);
  EXPECT_EQ(standard.distribution, SharesOf(PopulationDistribution::Bell));
  EXPECT_EQ(standard.runs, 1000);
  EXPECT_EQ(kRunsSetting.Refusal("--runs", "0"),
            "--runs: '0' is not allowed; allowed: a whole number from 1 to 10000000");
  EXPECT_EQ(kOutgroupRateSetting.Refusal("--rate", "0.15"),
            "--rate: '0.15' is not allowed; allowed: 5%, 10%, 20%, 40%, a percentage p with 0% "
            "< p < 100%");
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
  ReadSettings(state, {0.2, SharesOf(PopulationDistribution::Bell)});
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
