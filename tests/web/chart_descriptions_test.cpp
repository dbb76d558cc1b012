// What a program page says each chart shows: the numbers of small hand-made states, worded
// as the page's accessible names and data tables give them.
#include "web/modules/chart_descriptions.h"

#include <string>

#include <gtest/gtest.h>

namespace ct::web {
namespace {

using organisation::Organisation;
using organisation::Shape;
using perception::JobState;
using perception::PopulationDistribution;
using perception::batch::BatchJobState;

// The default Organisation has run no period, so the summaries take their "before the first
// period" and "none yet" wordings. The head counts come from the Shape argument alone.
TEST(ClarvelChartDescriptions, InitialChartsShowEqualHalvesAndTheShapesHeadCounts) {
  const Organisation org;  // no period run yet
  const auto charts = DescribeClarvelCharts(org, Shape::Pyramid);
  ASSERT_EQ(charts.size(), 3u);
  EXPECT_EQ(charts[0].paintBox, "OrgMap");
  EXPECT_EQ(charts[0].summary,
            "Organization Form: Pyramid, head-count per level from the top: "
            "10, 40, 74, 100, 150, 200, 350, 500");
  EXPECT_EQ(charts[1].paintBox, "MFMap");
  EXPECT_EQ(charts[1].summary,
            "Distribution of Male-Female before the first period, women's share per level "
            "from the top: 50 %, 50 %, 50 %, 50 %, 50 %, 50 %, 50 %, 50 %");
  EXPECT_EQ(charts[2].summary, "Mean Scores: none yet, on a scale of 0 to 100");
  EXPECT_TRUE(charts[2].rows.empty());
}

TEST(ClarvelChartDescriptions, AfterAPeriodTheWomensSharesAndMeanScoresTopLevelFirst) {
  Organisation org;
  org.PeriodNo = 12;
  for (int level = 1; level <= organisation::kLevels; ++level) {
    // With 100 people on each level, a level's FemaleCount is its percentage, so the expected
    // shares can be read straight off the next line.
    org.LevelSize[level] = 100;
    org.FemaleCount[level] = 60 - 5 * level;  // 55 % at level 1 down to 20 % at level 8
    org.MeanScore[level] = 50.0 + level;
  }
  const auto charts = DescribeClarvelCharts(org, Shape::Rectangle);
  // The head count follows the Shape passed in, not the LevelSize of 100 set above. The
  // rectangle's 8 levels of 178 make 1424, the same total as the pyramid's 10 + 40 + 74 + 100 +
  // 150 + 200 + 350 + 500.
  EXPECT_EQ(charts[0].rows.front(), (std::vector<std::string>{"8", "178"}));
  EXPECT_EQ(charts[1].summary,
            "Distribution of Male-Female in period 12, women's share per level from the top: "
            "20 %, 25 %, 30 %, 35 %, 40 %, 45 %, 50 %, 55 %");
  // Rows run from level 8 down to level 1, so the last one is level 1: 60 - 5 = 55 women of 100,
  // and the remaining 45 % men.
  EXPECT_EQ(charts[1].rows.back(), (std::vector<std::string>{"1", "55 %", "45 %"}));
  EXPECT_EQ(charts[2].summary,
            "Mean Scores in period 12, per level from the top, on a scale of 0 to 100: "
            "58.0, 57.0, 56.0, 55.0, 54.0, 53.0, 52.0, 51.0");
}

TEST(PerceptionChartDescriptions, ThePopulationThePeriodsPerceptionsAndTheMeasuresSoFar) {
  JobState state;
  state.PeriodNo = 2;
  for (int category = 1; category <= perception::kCategories; ++category) {
    // Index 1 is the ingroup and 2 the outgroup. One group sits wholly in category 4 and the other
    // is split between the two ends, so swapped groups or shifted categories would change the
    // text.
    state.Perceived[1][category] = category == 4 ? 1.0 : 0.0;
    state.Perceived[2][category] = category == 1 ? 0.5 : (category == 7 ? 0.5 : 0.0);
  }
  state.MeasureM[1][1] = 4.0;
  state.MeasureM[2][1] = 3.5;
  state.MeasureM[1][2] = 4.25;
  state.Missing[2][2] = true;  // the outgroup recalled nothing in period 2
  const auto charts = DescribePerceptionCharts(state, PopulationDistribution::Skew);
  ASSERT_EQ(charts.size(), 3u);
  EXPECT_EQ(charts[0].summary,
            "Population distribution skew: share of each category 1 to 7: "
            "25 %, 35 %, 20 %, 10 %, 5 %, 3 %, 2 %");
  EXPECT_EQ(charts[1].summary,
            "Perceived distributions in period 2, share of each category 1 to 7: ingroup "
            "0 %, 0 %, 0 %, 100 %, 0 %, 0 %, 0 %; outgroup 50 %, 0 %, 0 %, 0 %, 0 %, 0 %, 50 %");
  // PeriodNo is 2, so there is one row for each of two periods. Cells 1 and 2 hold M for the
  // ingroup and the outgroup, and a cell marked in Missing reads "none" instead of a number.
  ASSERT_EQ(charts[2].rows.size(), 2u);
  EXPECT_EQ(charts[2].rows[0][1], "4.00");
  EXPECT_EQ(charts[2].rows[0][2], "3.50");
  EXPECT_EQ(charts[2].rows[1][1], "4.25");
  EXPECT_EQ(charts[2].rows[1][2], "none");
}

TEST(PerceptionChartDescriptions, BeforeAJobNothingPerceivedYet) {
  const auto charts = DescribePerceptionCharts(JobState{}, PopulationDistribution::Bell);
  EXPECT_EQ(charts[1].summary, "Perceived distributions: none yet");
  EXPECT_EQ(charts[2].summary, "Measures M, Pd and Var over the periods: none yet");
}

TEST(PerceptionChartDescriptions, Tamsel2AtItsEndGivesTheAveragesOverAllRuns) {
  BatchJobState state;
  state.PeriodNo = 5;
  state.Ended = true;
  state.MeasureM[1][1] = 9.0;  // the last run's, no longer shown
  // The total differs from the last run's 9.0, so the cell shows which array was read.
  state.TotalM[1][1] = 4.5;
  const auto charts = DescribeTamsel2Charts(state, PopulationDistribution::Bell);
  EXPECT_EQ(charts[2].rows.size(), 5u);
  EXPECT_EQ(charts[2].rows[0][1], "4.50");
  EXPECT_NE(charts[2].summary.find("averaged over all runs"), std::string::npos);
  // Clearing Ended alone switches the same state back to the current run's measures.
  state.Ended = false;
  EXPECT_EQ(DescribeTamsel2Charts(state, PopulationDistribution::Bell)[2].rows[0][1], "9.00");
}

}  // namespace
}  // namespace ct::web
