// Recall from the run's memory, the perceived distributions, the measures M, Pd and Var,
// and the Missing flags of groups that recalled nothing.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>

#include "perception/model/job_state.h"
#include "perception/model/recall.h"
#include "tests/support/scripted_source.h"

namespace ct::perception {
namespace {

using ct::testing::ScriptedSource;

void AddExemplar(JobState& state, int group, int category) {
  ++state.MemoryCount;
  state.Memory[state.MemoryCount] = {static_cast<std::uint8_t>(group),
                                     static_cast<std::uint8_t>(category), 1.0};
}

// Runs recall and the measures for the given period with the given recall draws.
void RecallPeriod(JobState& state, int period, ScriptedSource& source) {
  state.PeriodNo = period;
  Recall(state, source);
  ComputeMeasures(state);
}

struct RecallCase {
  int category;
  double u;
  bool recalled;
};

TEST(Recall, RecallDrawAgainstCategoryProbability) {
  const RecallCase cases[] = {
      {4, 0.75, false},
      {4, std::nextafter(0.75, 0.0), true},
      {2, 0.8, false},
      {1, 0.8, true},
      {1, 0.95, false},
      {7, 0.95, false},
      {7, std::nextafter(0.95, 0.0), true},
  };
  for (const RecallCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "category " << c.category << ", u " << c.u);
    JobState state;
    AddExemplar(state, kIngroup, c.category);
    ScriptedSource source({c.u});
    RecallPeriod(state, 1, source);
    EXPECT_EQ(source.uniformsDrawn(), 1u);
    EXPECT_EQ(state.Missing[kIngroup][1], !c.recalled);
    EXPECT_EQ(state.Perceived[kIngroup][static_cast<std::size_t>(c.category)],
              c.recalled ? 1.0 : 0.0);
  }
}

void ExpectMissingCell(const JobState& state, int group, int period) {
  const auto g = static_cast<std::size_t>(group);
  const auto t = static_cast<std::size_t>(period);
  EXPECT_TRUE(state.Missing[g][t]);
  for (std::size_t category = 1; category <= kCategories; ++category) {
    EXPECT_EQ(state.Perceived[g][category], 0.0) << "category " << category;
  }
  EXPECT_EQ(state.MeasureM[g][t], 0.0);
  EXPECT_EQ(state.MeasurePd[g][t], 1.0);
  EXPECT_EQ(state.MeasureVar[g][t], 0.0);
}

TEST(Recall, EmptyMemoryMakesNoDrawAndFlagsBothGroups) {
  JobState state;
  state.Perceived[kIngroup][4] = 1.0;  // left over from the previous period
  state.Perceived[kOutgroup][2] = 0.5;
  ScriptedSource source({});
  RecallPeriod(state, 3, source);
  EXPECT_EQ(source.uniformsDrawn(), 0u);
  ExpectMissingCell(state, kIngroup, 3);
  ExpectMissingCell(state, kOutgroup, 3);
}

TEST(ComputeMeasures, SingleCategoryGivesShareOneMeanKAndNoSpread) {
  for (int k = 1; k <= kCategories; ++k) {
    SCOPED_TRACE(k);
    JobState state;
    AddExemplar(state, kOutgroup, k);
    AddExemplar(state, kOutgroup, k);
    ScriptedSource source({0.0, 0.0});
    RecallPeriod(state, 2, source);
    EXPECT_EQ(state.Perceived[kOutgroup][static_cast<std::size_t>(k)], 1.0);
    EXPECT_EQ(state.MeasureM[kOutgroup][2], k);
    EXPECT_EQ(state.MeasurePd[kOutgroup][2], 0.0);
    EXPECT_EQ(state.MeasureVar[kOutgroup][2], 0.0);
    EXPECT_FALSE(state.Missing[kOutgroup][2]);
  }
}

// Ingroup recalls categories 3 and 5 once each: shares 1/2, M 4, Pd 1 - 1/4 - 1/4,
// Var (1 + 1) / 2. The outgroup has no exemplars and alone is flagged.
TEST(ComputeMeasures, CategoriesThreeAndFiveWithOutgroupEmpty) {
  JobState state;
  AddExemplar(state, kIngroup, 3);
  AddExemplar(state, kIngroup, 5);
  ScriptedSource source({0.0, 0.0});
  RecallPeriod(state, 1, source);

  EXPECT_EQ(state.Perceived[kIngroup][3], 0.5);
  EXPECT_EQ(state.Perceived[kIngroup][5], 0.5);
  EXPECT_EQ(state.MeasureM[kIngroup][1], 4.0);
  EXPECT_EQ(state.MeasurePd[kIngroup][1], 0.5);
  EXPECT_EQ(state.MeasureVar[kIngroup][1], 1.0);
  EXPECT_FALSE(state.Missing[kIngroup][1]);
  ExpectMissingCell(state, kOutgroup, 1);
}

// Shares count recalled entries only: three of category 2 and one of category 6 recalled,
// one of category 4 missed. Shares 3/4 and 1/4: M 1.5 + 1.5 = 3, Pd 1 - 9/16 - 1/16 = 3/8,
// Var 3/4 x 1 + 1/4 x 9 = 3.
TEST(ComputeMeasures, SharesCountRecalledEntriesOnly) {
  JobState state;
  AddExemplar(state, kIngroup, 2);
  AddExemplar(state, kIngroup, 4);
  AddExemplar(state, kIngroup, 2);
  AddExemplar(state, kIngroup, 6);
  AddExemplar(state, kIngroup, 2);
  AddExemplar(state, kOutgroup, 4);
  ScriptedSource source({0.1, 0.75, 0.2, 0.3, 0.4, 0.5});
  RecallPeriod(state, 4, source);

  EXPECT_EQ(state.Perceived[kIngroup][2], 0.75);
  EXPECT_EQ(state.Perceived[kIngroup][4], 0.0);
  EXPECT_EQ(state.Perceived[kIngroup][6], 0.25);
  EXPECT_EQ(state.MeasureM[kIngroup][4], 3.0);
  EXPECT_EQ(state.MeasurePd[kIngroup][4], 0.375);
  EXPECT_EQ(state.MeasureVar[kIngroup][4], 3.0);
  EXPECT_EQ(state.Perceived[kOutgroup][4], 1.0);
  EXPECT_FALSE(state.Missing[kIngroup][4]);
  EXPECT_FALSE(state.Missing[kOutgroup][4]);
}

// Period 1 recalls nothing; period 2 recalls from both groups. Period 1 keeps its flags
// and measures, period 2 gets none.
TEST(Recall, FlagOfEarlierPeriodStaysSet) {
  JobState state;
  ScriptedSource nothing({});
  RecallPeriod(state, 1, nothing);

  AddExemplar(state, kIngroup, 1);
  AddExemplar(state, kOutgroup, 7);
  ScriptedSource both({0.0, 0.0});
  RecallPeriod(state, 2, both);

  EXPECT_TRUE(state.Missing[kIngroup][1]);
  EXPECT_TRUE(state.Missing[kOutgroup][1]);
  EXPECT_EQ(state.MeasurePd[kIngroup][1], 1.0);
  EXPECT_FALSE(state.Missing[kIngroup][2]);
  EXPECT_FALSE(state.Missing[kOutgroup][2]);
  EXPECT_EQ(state.MeasureM[kIngroup][2], 1.0);
  EXPECT_EQ(state.MeasureM[kOutgroup][2], 7.0);
}

}  // namespace
}  // namespace ct::perception
