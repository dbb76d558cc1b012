// Drawing a period's population: the outgroup member numbers and the category walk over
// the chosen population distribution.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "perception/model/encoding.h"
#include "perception/model/job_state.h"
#include "perception/model/population_distributions.h"
#include "perception/model/settings.h"
#include "tests/support/scripted_source.h"

namespace ct::perception {
namespace {

using ct::testing::ScriptedSource;

// ReadSettings puts the outgroup size and distribution into the job state, SamplePopulation draws
// from the source, and the tests read back the members it filled. Integer draws settle the groups
// and uniform draws the categories, so a script must supply both. The outgroup size test uses a
// seeded random source instead and checks what must hold whatever is drawn.
constexpr PopulationDistribution kBell = PopulationDistribution::Bell;
constexpr PopulationDistribution kSkew = PopulationDistribution::Skew;
constexpr PopulationDistribution kBimodal = PopulationDistribution::Bimodal;

// The sum must be exact: a row adding up to slightly less than 1 would leave the largest draws
// without a category. Rounding depends on the order of addition, so the loop adds from category 1
// upwards.
TEST(PopDistributions, EachRowSumsToExactlyOneInCategoryOrder) {
  for (const CategoryDistribution& row : PopDistributions) {
    double runningSum = 0.0;
    for (std::size_t category = 1; category <= kCategories; ++category) {
      runningSum += row[category];
    }
    EXPECT_EQ(runningSum, 1.0);
  }
}

struct CategoryCase {
  const char* name;
  PopulationDistribution distribution;
  double u;
  int category;
};

class CategoryWalk : public ::testing::TestWithParam<CategoryCase> {};

// Every member of the period gets the same draw, so all 20 must land in the same category.
TEST_P(CategoryWalk, DrawFallsIntoExpectedCategory) {
  const CategoryCase& c = GetParam();
  JobState state;
  // A share of 0.05 gives one outgroup member, so the script needs a single integer.
  ReadSettings(state, {0.05, SharesOf(c.distribution)});
  ScriptedSource source({}, {0});
  for (int member = 1; member <= kMembersPerPeriod; ++member)
    source.addUniform(c.u);

  SamplePopulation(state, source);

  EXPECT_EQ(source.uniformsDrawn(), 20u);
  for (std::size_t member = 1; member <= kMembersPerPeriod; ++member) {
    EXPECT_EQ(state.Population[member].Category, c.category) << "member " << member;
    EXPECT_EQ(state.Population[member].Weight, 1.0);
  }
}

// The largest double below 1, as near to the upper end as a draw can come without reaching it.
const double kJustBelowOne = std::nextafter(1.0, 0.0);

INSTANTIATE_TEST_SUITE_P(
    Boundaries, CategoryWalk,
    ::testing::Values(CategoryCase{"BellZero", kBell, 0.0, 1},
                      CategoryCase{"SkewZero", kSkew, 0.0, 1},
                      CategoryCase{"BimodalZero", kBimodal, 0.0, 1},
                      CategoryCase{"BellJustBelowOne", kBell, kJustBelowOne, 7},
                      CategoryCase{"SkewJustBelowOne", kSkew, kJustBelowOne, 7},
                      CategoryCase{"BimodalJustBelowOne", kBimodal, kJustBelowOne, 7},
                      CategoryCase{"SkewQuarter", kSkew, 0.25, 1},
                      CategoryCase{"SkewJustAboveQuarter", kSkew, std::nextafter(0.25, 1.0), 2},
                      CategoryCase{"BimodalQuarter", kBimodal, 0.25, 1},
                      CategoryCase{"BimodalThreeQuarters", kBimodal, 0.75, 6},
                      CategoryCase{"BimodalJustAboveThreeQuarters", kBimodal,
                                   std::nextafter(0.75, 1.0), 7},
                      CategoryCase{"BellHalf", kBell, 0.5, 4},
                      CategoryCase{"BellRunningSumOfFour", kBell, 0.65, 4}),
    [](const ::testing::TestParamInfo<CategoryCase>& info) {
      return std::string(info.param.name);
    });

// Outgroup draws are integers 0..19 naming members 1..20; a repeat is drawn again.
TEST(SamplePopulation, RepeatedOutgroupNumberIsDrawnAgainAndNotCounted) {
  JobState state;
  ReadSettings(state, {0.2, SharesOf(kBell)});  // 4 outgroup members
  // 0 names member 1 and its two repeats are dropped, 19 names member 20 and is repeated once, 7
  // names member 8 and 3 names member 4. Counting repeats would end the drawing after four
  // integers with only members 1 and 20.
  ScriptedSource source({}, {0, 0, 0, 19, 19, 7, 3});
  for (int member = 1; member <= kMembersPerPeriod; ++member)
    source.addUniform(0.0);

  SamplePopulation(state, source);

  EXPECT_EQ(source.integersDrawn(), 7u);
  EXPECT_EQ(source.uniformsDrawn(), 20u);
  for (std::size_t member = 1; member <= kMembersPerPeriod; ++member) {
    const bool inOutgroup = member == 1 || member == 20 || member == 8 || member == 4;
    EXPECT_EQ(state.Population[member].Group, inOutgroup ? kOutgroup : kIngroup)
        << "member " << member;
  }
}

class OutgroupSize : public ::testing::TestWithParam<int> {};

TEST_P(OutgroupSize, EveryPopulationHasExactlyThatManyOutgroupMembers) {
  const int rateIndex = GetParam();
  const int expectedSize = 1 << rateIndex;  // 1, 2, 4, 8
  JobState state;
  ReadSettings(state, {kOutgroupRates[static_cast<std::size_t>(rateIndex)], SharesOf(kBimodal)});
  ASSERT_EQ(state.OutgroupSize, expectedSize);
  ct::RandomSource source(4242);

  // The same state is refilled each time, so an outgroup mark left from the previous period would
  // push the count above the expected size.
  for (int period = 0; period < 200; ++period) {
    SamplePopulation(state, source);
    int outgroupMembers = 0;
    for (std::size_t member = 1; member <= kMembersPerPeriod; ++member) {
      const TMember& drawn = state.Population[member];
      ASSERT_TRUE(drawn.Group == kIngroup || drawn.Group == kOutgroup);
      ASSERT_GE(drawn.Category, 1);
      ASSERT_LE(drawn.Category, kCategories);
      if (drawn.Group == kOutgroup) ++outgroupMembers;
    }
    ASSERT_EQ(outgroupMembers, expectedSize) << "period " << period;
  }
}

INSTANTIATE_TEST_SUITE_P(OutgroupRates, OutgroupSize, ::testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace ct::perception
