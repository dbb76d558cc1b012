/*
 * Turns the numbers of a job state into three chart descriptions, in the order population,
 * perceived distributions, measures. Both public functions end in the one template, Describe, and
 * differ in which measure tables they hand it, how many periods it reads and whether cells can be
 * missing. For each chart it fills the table rows first and then builds the summary from the
 * columns of those rows, so the sentence and the table carry the same figures.
 */
#include "perception/ui/perception_chart_descriptions.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "common/number_text.h"
#include "perception/model/settings.h"

namespace ct::perception {

namespace {

// Groups are numbered from 1, so entry 0 is an empty filler.
constexpr std::string_view kGroupNames[kGroups + 1] = {"", "ingroup", "outgroup"};

std::string_view DistributionName(PopulationDistribution distribution) {
  for (const auto& named : kDistributionNames) {
    if (named.value == distribution) return named.name;
  }
  return "";
}

// Table is a template parameter so that a run's measures and a batch's totals can go through the
// same code; all three tables must share one type, because the loop below takes their addresses in
// one list. A null `missing` means that each cell holds a number. The perceived distributions come
// from `state` in either case.
template <class Table>
std::vector<ChartDescription> Describe(const JobState& state, PopulationDistribution shown,
                                       const Table& m, const Table& pd, const Table& var,
                                       int periods, std::string_view whose,
                                       const GroupPeriodTable<bool>* missing) {
  std::vector<ChartDescription> charts;

  ChartDescription population{"GraphPop", {}, {"Category", "Share"}, {}};
  const CategoryDistribution& shares = PopDistributions[static_cast<std::size_t>(shown)];
  // Element 0 of the shares is skipped, so the texts count from 0 while categories count from 1:
  // category 3 is text 2.
  const std::vector<std::string> populationShares =
      PercentTexts(std::span(shares).subspan(1, kCategories));
  for (int category = 1; category <= kCategories; ++category)
    population.rows.push_back({std::to_string(category), populationShares[category - 1]});
  // The words "1 to 7" are written out here and in the next summary, so they must follow any
  // change of kCategories.
  population.summary =
      "Population distribution " + std::string(DistributionName(shown)) +
      ": share of each category 1 to 7: " + JoinedText(TableColumn(population.rows, 1));
  charts.push_back(std::move(population));

  ChartDescription perceived{"GraphPerception", {}, {"Category", "Ingroup", "Outgroup"}, {}};
  const std::vector<std::string> ingroup =
      PercentTexts(std::span(state.Perceived[1]).subspan(1, kCategories));
  const std::vector<std::string> outgroup =
      PercentTexts(std::span(state.Perceived[2]).subspan(1, kCategories));
  for (int category = 1; category <= kCategories; ++category) {
    perceived.rows.push_back(
        {std::to_string(category), ingroup[category - 1], outgroup[category - 1]});
  }
  // Before the first period the table still gets its rows; only the summary says that there is
  // nothing yet.
  if (state.PeriodNo == 0) {
    perceived.summary = "Perceived distributions: none yet";
  } else {
    perceived.summary = "Perceived distributions in period " + std::to_string(state.PeriodNo) +
                        ", share of each category 1 to 7: ingroup " +
                        JoinedText(TableColumn(perceived.rows, 1)) + "; outgroup " +
                        JoinedText(TableColumn(perceived.rows, 2));
  }
  charts.push_back(std::move(perceived));

  ChartDescription process{"GraphProcess",
                           {},
                           {"Period", "M ingroup", "M outgroup", "Pd ingroup", "Pd outgroup",
                            "Var ingroup", "Var outgroup"},
                           {}};
  for (int period = 1; period <= periods; ++period) {
    std::vector<std::string> row{std::to_string(period)};
    // Measure outside, group inside: this order gives M columns 1 and 2, Pd 3 and 4, Var 5 and 6,
    // which the headings above and the summary below rely on.
    for (const Table* measure : {&m, &pd, &var}) {
      for (int group = 1; group <= kGroups; ++group) {
        const bool none = missing != nullptr && (*missing)[group][period];
        row.push_back(none ? "none" : FixedText((*measure)[group][period], 2));
      }
    }
    process.rows.push_back(std::move(row));
  }
  if (periods == 0) {
    process.summary = "Measures M, Pd and Var over the periods: none yet";
  } else {
    process.summary = "Measures M, Pd and Var " + std::string(whose) + ", periods 1 to " +
                      std::to_string(periods) + ":";
    for (int group = 1; group <= kGroups; ++group) {
      // With the period in column 0, the outgroup (2) reads columns 2, 4 and 6.
      process.summary += std::string(group == 1 ? " " : "; ") + std::string(kGroupNames[group]) +
                         " M " + JoinedText(TableColumn(process.rows, group)) + ", Pd " +
                         JoinedText(TableColumn(process.rows, 2 + group)) + ", Var " +
                         JoinedText(TableColumn(process.rows, 4 + group));
    }
  }
  charts.push_back(std::move(process));
  return charts;
}

}  // namespace

std::vector<ChartDescription> DescribePerceptionCharts(const JobState& state,
                                                       PopulationDistribution shown) {
  return Describe(state, shown, state.MeasureM, state.MeasurePd, state.MeasureVar, state.PeriodNo,
                  "of this run", &state.Missing);
}

std::vector<ChartDescription> DescribeTamsel2Charts(const batch::BatchJobState& state,
                                                    PopulationDistribution shown) {
  // Nothing is divided here, so the Total tables must already hold averages when Ended is set.
  if (!state.Ended) return DescribePerceptionCharts(state, shown);
  return Describe(state, shown, state.TotalM, state.TotalPd, state.TotalVar, kPeriodsPerRun,
                  "averaged over all runs", nullptr);
}

}  // namespace ct::perception
