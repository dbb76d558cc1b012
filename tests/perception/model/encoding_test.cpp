// Noticing, forgetting and storing: the probabilities at their boundaries, the number of
// draws each step makes, and the order in which exemplars enter the memory.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "perception/model/encoding.h"
#include "perception/model/job_state.h"
#include "perception/model/period.h"
#include "perception/model/settings.h"
#include "tests/support/scripted_source.h"

namespace ct::perception {
namespace {

using ct::testing::ScriptedSource;

void FillPopulation(JobState& state, int category) {
  for (std::size_t member = 1; member <= kMembersPerPeriod; ++member) {
    // Half the members in the outgroup: noticing must not depend on the group.
    state.Population[member] = {static_cast<std::uint8_t>(member % 2 == 0 ? kOutgroup : kIngroup),
                                static_cast<std::uint8_t>(category), 1.0};
  }
}

struct NoticeCase {
  int category;
  double u;
  bool noticed;
};

TEST(SelectNoticed, NoticingDrawAgainstCategoryProbability) {
  const NoticeCase cases[] = {
      {4, 0.5, true},
      {2, 0.5, true},
      {6, 0.5, true},
      {4, std::nextafter(0.5, 1.0), false},
      {4, 0.6, false},
      {1, 0.9, true},
      {7, 0.9, true},
      {1, 0.6, true},
      {1, std::nextafter(0.9, 1.0), false},
      {7, std::nextafter(0.9, 1.0), false},
  };
  for (const NoticeCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "category " << c.category << ", u " << c.u);
    JobState state;
    FillPopulation(state, c.category);
    state.Noticed.insert(3);  // left over from an earlier period
    ScriptedSource source({});
    for (int member = 1; member <= kMembersPerPeriod; ++member)
      source.addUniform(c.u);

    SelectNoticed(state, source);

    EXPECT_EQ(source.uniformsDrawn(), 20u);
    EXPECT_EQ(state.Noticed.count(), c.noticed ? 20 : 0);
    EXPECT_FALSE(state.Noticed.contains(0));
  }
}

TEST(Forget, OneLossDrawPerNoticedMemberAndExactlyTenPercentIsLost) {
  JobState state;
  state.Noticed.insert(3);
  state.Noticed.insert(8);
  state.Noticed.insert(15);
  ScriptedSource source({0.1, std::nextafter(0.1, 1.0), 0.0});

  Forget(state, source);

  EXPECT_EQ(source.uniformsDrawn(), 3u);
  EXPECT_FALSE(state.Noticed.contains(3));
  EXPECT_TRUE(state.Noticed.contains(8));
  EXPECT_FALSE(state.Noticed.contains(15));
  EXPECT_EQ(state.Noticed.count(), 1);
}

TEST(Forget, NothingNoticedCostsNoDraw) {
  JobState state;
  ScriptedSource source({});
  Forget(state, source);
  EXPECT_EQ(source.uniformsDrawn(), 0u);
  EXPECT_TRUE(state.Noticed.empty());
}

// Population of one period with a distinct (group, category) per member, so an entry
// shows which member it was copied from.
void NumberedPopulation(JobState& state, int firstCategory) {
  for (std::size_t member = 1; member <= kMembersPerPeriod; ++member) {
    state.Population[member] = {
        static_cast<std::uint8_t>(member <= 10 ? kIngroup : kOutgroup),
        static_cast<std::uint8_t>((firstCategory + static_cast<int>(member)) % kCategories + 1),
        1.0};
  }
}

TEST(StoreNoticed, EntriesStandInPeriodThenAscendingMemberOrder) {
  JobState state;
  NumberedPopulation(state, 0);
  state.Noticed.insert(12);
  state.Noticed.insert(2);
  state.Noticed.insert(5);
  StoreNoticed(state);
  const std::array<TMember, 3> firstPeriod{state.Population[2], state.Population[5],
                                           state.Population[12]};

  NumberedPopulation(state, 3);
  state.Noticed.clear();
  state.Noticed.insert(20);
  state.Noticed.insert(1);
  StoreNoticed(state);

  ASSERT_EQ(state.MemoryCount, 5);
  const std::array<TMember, 6> expected{TMember{},      firstPeriod[0],      firstPeriod[1],
                                        firstPeriod[2], state.Population[1], state.Population[20]};
  for (std::size_t entry = 1; entry <= 5; ++entry) {
    SCOPED_TRACE(entry);
    EXPECT_EQ(state.Memory[entry].Group, expected[entry].Group);
    EXPECT_EQ(state.Memory[entry].Category, expected[entry].Category);
    EXPECT_EQ(state.Memory[entry].Weight, 1.0);
  }
}

TEST(StoreNoticed, MembersAlikeAreStoredAsSeparateEntries) {
  JobState state;
  FillPopulation(state, 3);
  state.Noticed.insert(2);
  state.Noticed.insert(4);  // both outgroup, category 3
  StoreNoticed(state);
  ASSERT_EQ(state.MemoryCount, 2);
  EXPECT_EQ(state.Memory[1].Group, state.Memory[2].Group);
  EXPECT_EQ(state.Memory[1].Category, state.Memory[2].Category);
}

TEST(StoreNoticed, NothingNoticedLeavesMemoryUnchanged) {
  JobState state;
  state.MemoryCount = 7;
  state.Memory[8] = {1, 4, 1.0};  // beyond the valid entries
  StoreNoticed(state);
  EXPECT_EQ(state.MemoryCount, 7);
  EXPECT_EQ(state.Memory[8].Category, 4);
}

// One scripted period: member 1 in the outgroup, every member in category 1; the even
// members are noticed, member 2 is then lost, so 9 ingroup exemplars are stored and all
// recalled. The draws come in the order outgroup, categories, noticing, loss, recall.
TEST(SimulatePeriod, DrawsInOrderOfTheSteps) {
  JobState state;
  ReadSettings(state, {kOutgroupRates[0], SharesOf(PopulationDistribution::Bell)});
  state.PeriodNo = 1;
  ScriptedSource source({}, {0});
  for (int member = 1; member <= 20; ++member)
    source.addUniform(0.0);  // category 1
  for (int member = 1; member <= 20; ++member)
    source.addUniform(member % 2 == 0 ? 0.9 : 0.95);
  source.addUniform(0.05);  // member 2 lost
  for (int kept = 0; kept < 9; ++kept)
    source.addUniform(0.5);
  for (int entry = 0; entry < 9; ++entry)
    source.addUniform(0.0);  // recalled

  SimulatePeriod(state, source);

  EXPECT_EQ(source.integersDrawn(), 1u);
  EXPECT_EQ(source.uniformsLeft(), 0u);
  EXPECT_EQ(state.Population[1].Group, kOutgroup);
  EXPECT_EQ(state.MemoryCount, 9);
  EXPECT_EQ(state.Perceived[kIngroup][1], 1.0);
  EXPECT_FALSE(state.Missing[kIngroup][1]);
  EXPECT_TRUE(state.Missing[kOutgroup][1]);
}

// Every member noticed and none lost in each of the 5 periods: the memory's upper bound.
TEST(SimulatePeriod, FullRunStoresAtMostOneHundredEntries) {
  JobState state;
  ReadSettings(state, {kOutgroupRates[3], SharesOf(PopulationDistribution::Bell)});
  ScriptedSource source({}, {});
  for (int period = 1; period <= kPeriodsPerRun; ++period) {
    source.addIntegers({0, 1, 2, 3, 4, 5, 6, 7});
    for (int member = 1; member <= 20; ++member)
      source.addUniform(0.0);  // category 1
    for (int member = 1; member <= 20; ++member)
      source.addUniform(0.0);  // noticed
    for (int member = 1; member <= 20; ++member)
      source.addUniform(0.5);  // kept
    for (int entry = 1; entry <= 20 * period; ++entry)
      source.addUniform(0.99);  // not recalled
  }
  for (state.PeriodNo = 1; state.PeriodNo <= kPeriodsPerRun; ++state.PeriodNo) {
    SimulatePeriod(state, source);
    EXPECT_EQ(state.MemoryCount, 20 * state.PeriodNo);
  }
  EXPECT_EQ(source.uniformsLeft(), 0u);
  EXPECT_EQ(source.integersDrawn(), 40u);
}

// With the real source: each period only appends, at most 20 entries, to what the earlier
// periods of the run stored.
TEST(SimulatePeriod, RunMemoryOnlyGrowsAndStaysWithinOneHundred) {
  ct::RandomSource source(77);
  for (int run = 0; run < 50; ++run) {
    JobState state;
    ReadSettings(state, {kOutgroupRates[1], SharesOf(PopulationDistribution::Bell)});
    for (state.PeriodNo = 1; state.PeriodNo <= kPeriodsPerRun; ++state.PeriodNo) {
      const JobState before = state;
      SimulatePeriod(state, source);
      ASSERT_GE(state.MemoryCount, before.MemoryCount);
      ASSERT_LE(state.MemoryCount - before.MemoryCount, 20);
      for (std::size_t entry = 1; entry <= before.MemoryCount; ++entry) {
        ASSERT_EQ(state.Memory[entry].Group, before.Memory[entry].Group);
        ASSERT_EQ(state.Memory[entry].Category, before.Memory[entry].Category);
      }
    }
    ASSERT_LE(state.MemoryCount, 100);
  }
}

}  // namespace
}  // namespace ct::perception
