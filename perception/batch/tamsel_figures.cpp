/*
 * Turns the results of a job set into plot figures: one for each measure, with a point per
 * settings combination, group and period, and one for each measure's difference between the
 * groups. Each combination is summarised once, and its label ties its points together across the
 * figures.
 */
#include "perception/batch/tamsel_figures.h"
#include "perception/batch/tamsel_job_set.h"

#include <string>
#include <utility>

#include "perception/batch/tamsel_summary.h"

namespace ct::perception::batch {

using ct::experiment::Figure;
using ct::experiment::PointOf;

std::vector<Figure> TamselJobSet::Figures(
    const ct::report::JobSetResults<Settings, JobResult>& results) {
  std::array<Figure, 3> measures{ct::experiment::MeansFigure("M"),
                                 ct::experiment::MeansFigure("Pd"),
                                 ct::experiment::MeansFigure("Var")};
  std::array<Figure, 3> differences{ct::experiment::MeansFigure("M-difference", true),
                                    ct::experiment::MeansFigure("Pd-difference", true),
                                    ct::experiment::MeansFigure("Var-difference", true)};
  // One flag serves the whole set: a single combination with differences is enough to add the
  // three difference figures, and combinations without them just put no points there.
  bool compared = false;
  for (const auto& combination : results.combinations) {
    const std::string label = CombinationLabel(kTamselSchema, combination.settings);
    const TamselSummary summary = SummarizeCombination(combination);
    for (const CellSummary& cell : summary.cells) {
      // Groups count from 1 and entry 0 of the names is a filler, so group 1 reads "ingroup" and
      // group 2 "outgroup".
      const std::string facet(kGroupNames[static_cast<std::size_t>(cell.group)]);
      measures[0].means.push_back(PointOf(label, cell.period, facet, cell.M));
      measures[1].means.push_back(PointOf(label, cell.period, facet, cell.Pd));
      measures[2].means.push_back(PointOf(label, cell.period, facet, cell.Var));
    }
    for (const GroupDifference& difference : summary.differences) {
      compared = true;
      differences[0].means.push_back(PointOf(label, difference.period, "", difference.M));
      differences[1].means.push_back(PointOf(label, difference.period, "", difference.Pd));
      differences[2].means.push_back(PointOf(label, difference.period, "", difference.Var));
    }
  }
  // The measures' figures come first in the order M, Pd, Var, and the differences follow in the
  // same order.
  std::vector<Figure> figures(measures.begin(), measures.end());
  if (compared) figures.insert(figures.end(), differences.begin(), differences.end());
  return figures;
}

}  // namespace ct::perception::batch
