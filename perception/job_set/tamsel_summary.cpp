/*
 * Reduces a combination's jobs to one summary for each group and period. For each cell, one value
 * per job is gathered in job order and summarised; with the comparison, the same is done for the
 * outgroup less the ingroup. The order of the lists is part of the result, as the CSV rows find a
 * period's difference by its position.
 */
#include "perception/job_set/tamsel_summary.h"

#include <cstddef>

namespace ct::perception::batch {

TamselSummary SummarizeCombination(const TamselJobSet::Combination& combination) {
  TamselSummary summary;
  std::vector<double> values(combination.jobs.size());
  // All calls share one buffer, sized to the jobs, and each call overwrites it whole before
  // summarising.
  auto across = [&](auto valueOf) {
    for (std::size_t job = 0; job < combination.jobs.size(); ++job)
      values[job] = static_cast<double>(valueOf(combination.jobs[job]));
    return ct::report::Summarize(values);
  };
  for (std::size_t g = 1; g <= kGroups; ++g) {
    for (std::size_t p = 1; p <= kPeriodsPerRun; ++p) {
      CellSummary cell;
      cell.group = static_cast<int>(g);
      cell.period = static_cast<int>(p);
      cell.M = across([&](const TamselJobResult& job) { return job.M[g][p]; });
      cell.Pd = across([&](const TamselJobResult& job) { return job.Pd[g][p]; });
      cell.Var = across([&](const TamselJobResult& job) { return job.Var[g][p]; });
      cell.validRuns = across([&](const TamselJobResult& job) { return job.ValidRuns[g][p]; }).mean;
      summary.cells.push_back(cell);
    }
  }
  if (!combination.compared) return summary;
  constexpr std::size_t in = 1;
  constexpr std::size_t out = 2;
  for (std::size_t p = 1; p <= kPeriodsPerRun; ++p) {
    GroupDifference difference;
    difference.period = static_cast<int>(p);
    // Subtracting within the job comes before summarising, so the sd is that of the paired
    // differences: ingroup and outgroup at 4 and 5 in one job, 6 and 7 in another, give 1 twice
    // and no spread.
    difference.M = across([&](const TamselJobResult& job) { return job.M[out][p] - job.M[in][p]; });
    difference.Pd =
        across([&](const TamselJobResult& job) { return job.Pd[out][p] - job.Pd[in][p]; });
    difference.Var =
        across([&](const TamselJobResult& job) { return job.Var[out][p] - job.Var[in][p]; });
    summary.differences.push_back(difference);
  }
  return summary;
}

}  // namespace ct::perception::batch
