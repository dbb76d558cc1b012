/*
 * Puts the three charts into words and tables, in the order shape, shares, scores, with levels
 * listed from the top down. Each summary takes its figures from the rows just built, so sentence
 * and table cannot disagree. A period number of 0 means that nothing has been simulated yet.
 */
#include "organisation/ui/organisation_chart_descriptions.h"

#include <string>
#include <utility>

#include "common/number_text.h"

namespace ct::organisation {

std::vector<ChartDescription> DescribeClarvelCharts(const Organisation& org, Shape shape) {
  const bool initial = org.PeriodNo == 0;
  std::vector<ChartDescription> charts;

  ChartDescription form{"OrgMap", {}, {"Level", "Head-count"}, {}};
  // Head-counts come from the shape passed in, whereas the shares below divide by the sizes held
  // in org.
  const LevelTable& sizes = LevelSizesOf(shape);
  for (int level = kLevels; level >= 1; --level)
    form.rows.push_back({std::to_string(level), std::to_string(sizes[level])});
  form.summary = std::string("Organization Form: ") +
                 (shape == Shape::Pyramid ? "Pyramid" : "Rectangle") +
                 ", head-count per level from the top: " + JoinedText(TableColumn(form.rows, 1));
  charts.push_back(std::move(form));

  ChartDescription shares{"MFMap", {}, {"Level", "Women", "Men"}, {}};
  for (int level = kLevels; level >= 1; --level) {
    // Equal shares stand in before the first period and for an empty level, which also avoids
    // dividing by zero. Otherwise 3 women in a level of 8 give 0.375 and 0.625; without the cast,
    // integer division would give 0.
    double women = 0.5;
    if (!initial && org.LevelSize[level] > 0)
      women = static_cast<double>(org.FemaleCount[level]) / org.LevelSize[level];
    const double levelShares[] = {women, 1.0 - women};
    const std::vector<std::string> percents = PercentTexts(levelShares);
    shares.rows.push_back({std::to_string(level), percents[0], percents[1]});
  }
  shares.summary =
      std::string("Distribution of Male-Female") +
      (initial ? " before the first period" : " in period " + std::to_string(org.PeriodNo)) +
      ", women's share per level from the top: " + JoinedText(TableColumn(shares.rows, 1));
  charts.push_back(std::move(shares));

  ChartDescription scores{"ScoreMap", {}, {"Level", "Mean score"}, {}};
  // Before the first period the table keeps its headings but has no rows, so no mean is reported
  // that was never measured.
  if (!initial) {
    for (int level = kLevels; level >= 1; --level)
      scores.rows.push_back({std::to_string(level), FixedText(org.MeanScore[level], 1)});
    scores.summary = "Mean Scores in period " + std::to_string(org.PeriodNo) +
                     ", per level from the top, on a scale of 0 to 100: " +
                     JoinedText(TableColumn(scores.rows, 1));
  } else {
    scores.summary = "Mean Scores: none yet, on a scale of 0 to 100";
  }
  charts.push_back(std::move(scores));
  return charts;
}

}  // namespace ct::organisation
