// What a program page says each of Clarvel's charts shows: the numbers of small hand-made
// organisations, worded as the page's accessible names and data tables give them.
#include "organisation/ui/organisation_chart_descriptions.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace ct::organisation {
namespace {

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
  for (int level = 1; level <= kLevels; ++level) {
    org.LevelSize[level] = 100;
    org.FemaleCount[level] = 60 - 5 * level;  // 55 % at level 1 down to 20 % at level 8
    org.MeanScore[level] = 50.0 + level;
  }
  const auto charts = DescribeClarvelCharts(org, Shape::Rectangle);
  EXPECT_EQ(charts[0].rows.front(), (std::vector<std::string>{"8", "178"}));
  EXPECT_EQ(charts[1].summary,
            "Distribution of Male-Female in period 12, women's share per level from the top: "
            "20 %, 25 %, 30 %, 35 %, 40 %, 45 %, 50 %, 55 %");
  EXPECT_EQ(charts[1].rows.back(), (std::vector<std::string>{"1", "55 %", "45 %"}));
  EXPECT_EQ(charts[2].summary,
            "Mean Scores in period 12, per level from the top, on a scale of 0 to 100: "
            "58.0, 57.0, 56.0, 55.0, 54.0, 53.0, 52.0, 51.0");
}

}  // namespace
}  // namespace ct::organisation
