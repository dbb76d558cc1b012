/*
 * Turns a run's results into plots by summarising each combination and feeding its cells and
 * differences to one collector. Cell points carry their group's name as facet, difference points
 * an empty one. The combinations share the collector, so their points land in the same plots and
 * are told apart by label, and the plots are taken once, after the last combination.
 */
#include "perception/job_set/tamsel_figures.h"
#include "perception/job_set/tamsel_job_set.h"

#include <string>
#include <utility>

#include "perception/job_set/tamsel_summary.h"

namespace ct::perception::batch {

using ct::experiment::Figure;
using ct::experiment::PointOf;

std::vector<Figure> TamselJobSet::Figures(
    const ct::report::JobSetResults<Settings, JobResult>& results) {
  TamselFigures figures;
  for (const auto& combination : results.combinations) {
    const std::string label = CombinationLabel(kTamselSchema, combination.settings);
    const TamselSummary summary = SummarizeCombination(combination);
    for (const CellSummary& cell : summary.cells) {
      const std::string facet(kGroupNames[static_cast<std::size_t>(cell.group)]);
      figures.AddMeasure(0, PointOf(label, cell.period, facet, cell.M));
      figures.AddMeasure(1, PointOf(label, cell.period, facet, cell.Pd));
      figures.AddMeasure(2, PointOf(label, cell.period, facet, cell.Var));
    }
    // A combination without the comparison has no differences; if none adds any, Plots() leaves
    // the difference plots out.
    for (const GroupDifference& difference : summary.differences) {
      figures.AddDifference(0, PointOf(label, difference.period, "", difference.M));
      figures.AddDifference(1, PointOf(label, difference.period, "", difference.Pd));
      figures.AddDifference(2, PointOf(label, difference.period, "", difference.Var));
    }
  }
  return figures.Plots();
}

}  // namespace ct::perception::batch
