/*
 * Evaluates a class's runs in two ways: as one number per job, the difference in Pd between the
 * groups in the last period, and as averages per cell over all jobs of a class group. The averages
 * reuse the steps of the batch job, with each job standing in for a run, so the rule for cells
 * without data is the same.
 */
#include "perception/job_set/tamsel_class_activities.h"

#include <cstddef>
#include <memory>

#include "common/experiment/model_figures.h"
#include "perception/job_set/tamsel_job_set.h"
#include "perception/job_set/tamsel_measures.h"
#include "perception/model/tamsel2_job_state.h"
#include "perception/model/tamsel2_steps.h"

namespace ct::perception::batch {

namespace {

// A statistic of the model's measures by its name and place, as a precision run names it.
ct::experiment::StatisticOf<TamselJobSet> Measured(std::string_view name) {
  // The name must be one the model declares, since the result is dereferenced at once.
  return *ct::experiment::FindModelStatistic<TamselJobSet>(name);
}

}  // namespace

std::optional<double> LastPeriodPdDifference(const TamselJobResult& job,
                                             const TamselSettings& settings) {
  // Looked up on the first call and kept for later ones. The 5 in both names has to agree with
  // kPeriodsPerRun, which picks the counts tested below.
  static const auto in = Measured("Pd:1:5");
  static const auto out = Measured("Pd:2:5");
  constexpr std::size_t last = ct::perception::kPeriodsPerRun;
  if (job.ValidRuns[1][last] <= 0 || job.ValidRuns[2][last] <= 0) return std::nullopt;
  // Positive when the outgroup's Pd is the larger: 0.9 against 0.6 gives 0.3.
  return *out.value(job, settings) - *in.value(job, settings);
}

nlohmann::json RunAverages(
    const std::vector<std::pair<TamselSettings, std::vector<TamselJobResult>>>& groups) {
  // The figure names its measures and the observer's groups as the model's measures do, in
  // the order of the cells' tables.
  const auto& rows = kTamselMeasures.rows;
  const std::string_view names[3] = {rows[0].name, rows[1].name, rows[2].name};
  nlohmann::json figure = {{"kind", "run-averages"},
                           {"measures", {names[0], names[1], names[2]}},
                           {"observed", {kGroupNames[0], kGroupNames[1]}},
                           {"groups", nlohmann::json::array()}};
  auto state = std::make_unique<BatchJobState>();
  for (const auto& [settings, jobs] : groups) {
    // The state is shared by all groups; without this, a group's averages would include the jobs
    // of those before it.
    ClearTotals(*state);
    for (const auto& job : jobs) {
      for (std::size_t g = 1; g <= kGroups; ++g) {
        for (std::size_t p = 1; p <= kPeriodsPerRun; ++p) {
          state->MeasureM[g][p] = job.M[g][p];
          state->MeasurePd[g][p] = job.Pd[g][p];
          state->MeasureVar[g][p] = job.Var[g][p];
          // Set for every cell of every job, which also overwrites the flags FlagCellsWithoutData
          // left from the previous group.
          state->Missing[g][p] = job.ValidRuns[g][p] <= 0;
        }
      }
      AddRunToTotals(*state);
    }
    // If two of three jobs have data in a cell, with M 2.0 and 4.0, it averages 6.0 / 2 = 3.0 and
    // reports 2 runs.
    AverageTotals(*state);
    FlagCellsWithoutData(*state);
    nlohmann::json cells = nlohmann::json::array();
    for (std::size_t g = 1; g <= kGroups; ++g) {
      for (std::size_t p = 1; p <= kPeriodsPerRun; ++p) {
        const bool missing = state->Missing[g][p];
        const auto measure = [&](const GroupPeriodTable<double>& table) {
          // AverageTotals leaves 0.0 in a cell without data; null keeps it apart from a true
          // average of zero.
          return missing ? nlohmann::json(nullptr) : nlohmann::json(table[g][p]);
        };
        cells.push_back({{"group", g},
                         {"period", p},
                         {names[0], measure(state->TotalM)},
                         {names[1], measure(state->TotalPd)},
                         {names[2], measure(state->TotalVar)},
                         {"runs", state->ValidRuns[g][p]}});
      }
    }
    // Entries keep the order of the input and carry no settings, so position alone links them to
    // their group.
    figure["groups"].push_back({{"cells", std::move(cells)}});
  }
  return figure;
}

}  // namespace ct::perception::batch
