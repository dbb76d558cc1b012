// Reading the settings: the outgroup share and size for each OutRate item, and what each
// program's variant resets.
#include <gtest/gtest.h>
#include <cstddef>

#include "perception/model/job_state.h"
#include "perception/model/settings.h"

namespace ct::perception {
namespace {

struct OutRateCase {
  int item;
  double rate;
  int size;
};

TEST(ReadSettings, OutRateItemGivesShareAndOutgroupSize) {
  const OutRateCase cases[] = {{0, 0.05, 1}, {1, 0.1, 2}, {2, 0.2, 4}, {3, 0.4, 8}};
  for (const OutRateCase& c : cases) {
    SCOPED_TRACE(c.item);
    JobState state;
    ReadSettings(state, c.item, JobVariant::Tamsel1SingleRun);
    EXPECT_EQ(state.OutgroupRate, c.rate);
    EXPECT_EQ(state.OutgroupSize, c.size);
  }
}

// A state as a previous run leaves it: a run counter and some flags set.
JobState StateAfterEarlierRun() {
  JobState state;
  state.RunNo = 1000;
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

TEST(ReadSettings, Tamsel2VariantResetsRunCounterOnly) {
  JobState state = StateAfterEarlierRun();
  ReadSettings(state, 2, JobVariant::Tamsel2Batch);
  EXPECT_EQ(state.RunNo, 0);
  EXPECT_TRUE(state.Missing[kIngroup][2]);
  EXPECT_TRUE(state.Missing[kOutgroup][5]);
}

TEST(ReadSettings, Tamsel1VariantClearsMissingFlagsOnly) {
  JobState state = StateAfterEarlierRun();
  ReadSettings(state, 2, JobVariant::Tamsel1SingleRun);
  EXPECT_FALSE(AnyMissing(state));
  EXPECT_EQ(state.RunNo, 1000);
}

}  // namespace
}  // namespace ct::perception
