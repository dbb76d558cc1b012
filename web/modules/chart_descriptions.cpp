/*
 * Turns model state into a sentence and a table for each chart. The rows are built first and the
 * sentence is then joined from their columns, so both show the same rounded figures. Clarvel has
 * its own function, while the two perception functions share one template and differ in which
 * measure tables and period count they pass. A chart is moved into the result last, once its
 * summary no longer needs its rows.
 */
#include "web/modules/chart_descriptions.h"

#include <cstdio>
#include <span>
#include <string_view>

#include "perception/model/settings.h"
#include "web/modules/whole_percents.h"

namespace ct::web {

namespace {

using organisation::kLevels;
using perception::kCategories;
using perception::kGroups;
using perception::kPeriodsPerRun;

std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string Percent(int percent) {
  return std::to_string(percent) + " %";
}

// A whole's shares as percentages that add up to 100.
std::vector<std::string> Percents(std::span<const double> shares) {
  // The shares are rounded together by WholePercents, not one by one, since separate rounding can
  // miss the total: three equal thirds would give 33 each and 99 in all.
  std::vector<std::string> texts;
  for (const int percent : WholePercents(shares))
    texts.push_back(Percent(percent));
  return texts;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) {
    // The separator goes in front of each part once there is text, so none trails at the end and
    // an empty list gives an empty string.
    if (!joined.empty()) joined += ", ";
    joined += part;
  }
  return joined;
}

// The column of a table as one list, in row order.
std::vector<std::string> Column(const std::vector<std::vector<std::string>>& rows,
                                std::size_t column) {
  std::vector<std::string> values;
  // Each row must reach as far as the column asked for; the index is not checked.
  for (const std::vector<std::string>& row : rows)
    values.push_back(row[column]);
  return values;
}

// Groups count from 1, so place 0 is a filler.
constexpr std::string_view kGroupNames[kGroups + 1] = {"", "ingroup", "outgroup"};

std::string_view DistributionName(perception::PopulationDistribution distribution) {
  for (const auto& named : perception::kDistributionNames) {
    if (named.value == distribution) return named.name;
  }
  return "";
}

// Table is indexed by group and then period, both from 1. A null missing pointer means that no
// entry is to be shown as "none".
template <class Table>
std::vector<ChartDescription> Perception(const perception::JobState& state,
                                         perception::PopulationDistribution shown, const Table& m,
                                         const Table& pd, const Table& var, int periods,
                                         std::string_view whose,
                                         const perception::GroupPeriodTable<bool>* missing) {
  std::vector<ChartDescription> charts;

  ChartDescription population{"GraphPop", {}, {"Category", "Share"}, {}};
  const perception::CategoryDistribution& shares =
      perception::PopDistributions[static_cast<std::size_t>(shown)];
  // Place 0 of the shares is skipped because categories count from 1. The texts therefore count
  // from 0, and category 1 finds its share at index 0.
  const std::vector<std::string> populationShares =
      Percents(std::span(shares).subspan(1, kCategories));
  for (int category = 1; category <= kCategories; ++category)
    population.rows.push_back({std::to_string(category), populationShares[category - 1]});
  population.summary = "Population distribution " + std::string(DistributionName(shown)) +
                       ": share of each category 1 to 7: " + Joined(Column(population.rows, 1));
  charts.push_back(std::move(population));

  ChartDescription perceived{"GraphPerception", {}, {"Category", "Ingroup", "Outgroup"}, {}};
  const std::vector<std::string> ingroup =
      Percents(std::span(state.Perceived[1]).subspan(1, kCategories));
  const std::vector<std::string> outgroup =
      Percents(std::span(state.Perceived[2]).subspan(1, kCategories));
  for (int category = 1; category <= kCategories; ++category) {
    perceived.rows.push_back(
        {std::to_string(category), ingroup[category - 1], outgroup[category - 1]});
  }
  // Before the first period only the sentence changes; the rows above are filled either way.
  if (state.PeriodNo == 0) {
    perceived.summary = "Perceived distributions: none yet";
  } else {
    perceived.summary = "Perceived distributions in period " + std::to_string(state.PeriodNo) +
                        ", share of each category 1 to 7: ingroup " +
                        Joined(Column(perceived.rows, 1)) + "; outgroup " +
                        Joined(Column(perceived.rows, 2));
  }
  charts.push_back(std::move(perceived));

  ChartDescription process{"GraphProcess",
                           {},
                           {"Period", "M ingroup", "M outgroup", "Pd ingroup", "Pd outgroup",
                            "Var ingroup", "Var outgroup"},
                           {}};
  for (int period = 1; period <= periods; ++period) {
    std::vector<std::string> row{std::to_string(period)};
    // Measures run outside and groups inside, which must match the headings: columns 1 and 2 hold
    // M, 3 and 4 Pd, 5 and 6 Var.
    for (const Table* measure : {&m, &pd, &var}) {
      for (int group = 1; group <= kGroups; ++group) {
        // One flag per group and period covers all three measures, so they read "none" together.
        const bool none = missing != nullptr && (*missing)[group][period];
        row.push_back(none ? "none" : Fixed((*measure)[group][period], 2));
      }
    }
    process.rows.push_back(std::move(row));
  }
  if (periods == 0) {
    process.summary = "Measures M, Pd and Var over the periods: none yet";
  } else {
    process.summary = "Measures M, Pd and Var " + std::string(whose) + ", periods 1 to " +
                      std::to_string(periods) + ":";
    // The offsets follow from the column order: for the outgroup, group 2, M is column 2, Pd
    // column 4 and Var column 6. The first group follows the colon after a space, the second a
    // semicolon.
    for (int group = 1; group <= kGroups; ++group) {
      process.summary += std::string(group == 1 ? " " : "; ") + std::string(kGroupNames[group]) +
                         " M " + Joined(Column(process.rows, group)) + ", Pd " +
                         Joined(Column(process.rows, 2 + group)) + ", Var " +
                         Joined(Column(process.rows, 4 + group));
    }
  }
  charts.push_back(std::move(process));
  return charts;
}

}  // namespace

std::vector<ChartDescription> DescribeClarvelCharts(const organisation::Organisation& org,
                                                    organisation::Shape shape) {
  const bool initial = org.PeriodNo == 0;
  std::vector<ChartDescription> charts;

  ChartDescription form{"OrgMap", {}, {"Level", "Head-count"}, {}};
  const organisation::LevelTable& sizes = organisation::LevelSizesOf(shape);
  // Counting down puts the top level in the first row, the order in which the summary lists the
  // values.
  for (int level = kLevels; level >= 1; --level)
    form.rows.push_back({std::to_string(level), std::to_string(sizes[level])});
  form.summary = std::string("Organization Form: ") +
                 (shape == organisation::Shape::Pyramid ? "Pyramid" : "Rectangle") +
                 ", head-count per level from the top: " + Joined(Column(form.rows, 1));
  charts.push_back(std::move(form));

  ChartDescription shares{"MFMap", {}, {"Level", "Women", "Men"}, {}};
  for (int level = kLevels; level >= 1; --level) {
    // An even split stands in before the first period and for a level with nobody in it, which
    // also avoids dividing by zero. Otherwise the cast keeps the fraction: 3 women of 8 give
    // 0.375.
    double women = 0.5;
    if (!initial && org.LevelSize[level] > 0)
      women = static_cast<double>(org.FemaleCount[level]) / org.LevelSize[level];
    // Men are taken as the remainder, so the pair adds up to one whole before it is rounded.
    const double levelShares[] = {women, 1.0 - women};
    const std::vector<std::string> percents = Percents(levelShares);
    shares.rows.push_back({std::to_string(level), percents[0], percents[1]});
  }
  shares.summary =
      std::string("Distribution of Male-Female") +
      (initial ? " before the first period" : " in period " + std::to_string(org.PeriodNo)) +
      ", women's share per level from the top: " + Joined(Column(shares.rows, 1));
  charts.push_back(std::move(shares));

  ChartDescription scores{"ScoreMap", {}, {"Level", "Mean score"}, {}};
  // Before the first period this table keeps its headings but has no rows, unlike the shares
  // above, which show their even split.
  if (!initial) {
    for (int level = kLevels; level >= 1; --level)
      scores.rows.push_back({std::to_string(level), Fixed(org.MeanScore[level], 1)});
    scores.summary =
        "Mean Scores in period " + std::to_string(org.PeriodNo) +
        ", per level from the top, on a scale of 0 to 100: " + Joined(Column(scores.rows, 1));
  } else {
    scores.summary = "Mean Scores: none yet, on a scale of 0 to 100";
  }
  charts.push_back(std::move(scores));
  return charts;
}

std::vector<ChartDescription> DescribePerceptionCharts(const perception::JobState& state,
                                                       perception::PopulationDistribution shown) {
  // The run's own tables are cut off at the current period, and Missing marks the entries that
  // have no value.
  return Perception(state, shown, state.MeasureM, state.MeasurePd, state.MeasureVar, state.PeriodNo,
                    "of this run", &state.Missing);
}

std::vector<ChartDescription> DescribeTamsel2Charts(const perception::batch::BatchJobState& state,
                                                    perception::PopulationDistribution shown) {
  // Until the job has ended, the current run is described just as for a single run.
  if (!state.Ended) return DescribePerceptionCharts(state, shown);
  // Only the measures switch to the totals, over the full run length. The perceived distributions
  // and their period number still come from the state as it stands.
  return Perception(state, shown, state.TotalM, state.TotalPd, state.TotalVar, kPeriodsPerRun,
                    "averaged over all runs", nullptr);
}

}  // namespace ct::web
