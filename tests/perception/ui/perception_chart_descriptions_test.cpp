// What a program page says each of the perception windows' charts shows: the numbers of
// small hand-made job states, worded as the page's accessible names and data tables give them.
#include "perception/ui/perception_chart_descriptions.h"

#include <string>

#include <gtest/gtest.h>

namespace ct::perception {
namespace {

using batch::BatchJobState;

TEST(PerceptionChartDescriptions, ThePopulationThePeriodsPerceptionsAndTheMeasuresSoFar) {
  JobState state;
  state.PeriodNo = 2;
  for (int category = 1; category <= kCategories; ++category) {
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
  state.TotalM[1][1] = 4.5;
  const auto charts = DescribeTamsel2Charts(state, PopulationDistribution::Bell);
  EXPECT_EQ(charts[2].rows.size(), 5u);
  EXPECT_EQ(charts[2].rows[0][1], "4.50");
  EXPECT_NE(charts[2].summary.find("averaged over all runs"), std::string::npos);
  state.Ended = false;
  EXPECT_EQ(DescribeTamsel2Charts(state, PopulationDistribution::Bell)[2].rows[0][1], "9.00");
}

}  // namespace
}  // namespace ct::perception
