#include "class/activities.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "class/job_set_model.h"
#include "common/experiment/model_figures.h"
#include "organisation/job_set/clarvel_job_set.h"
#include "perception/job_set/tamsel_job_set.h"
#include "perception/job_set/tamsel_measures.h"
#include "perception/model/tamsel2_job_state.h"
#include "perception/model/tamsel2_steps.h"

namespace ct::classroom {

namespace {

using ct::organisation::ClarvelJobSet;
using ct::perception::batch::TamselJobSet;

// A share in per cent, as a student predicts the women's share at the top.
constexpr Setting<double> kSharePrediction{
    .option = "--prediction",
    .field = "prediction",
    .names = {},
    .standard = 0.0,
    .numbers = NumberRange{0.0, Bound::Closed, 100.0, Bound::Closed, "a share in % from 0 to 100"}};

// A statistic of the model's measures by its name and place, as a precision run names it.
template <class Tool>
ct::experiment::StatisticOf<Tool> Measured(std::string_view name) {
  return *ct::experiment::FindModelStatistic<Tool>(name);
}

// Clarvel: the women's share at the top level at the end of the job, of the finished jobs, as
// the tools' reports count it.
std::optional<double> TopWomenShare(const ClarvelJobSet::JobResult& job,
                                    const ClarvelJobSet::Settings& settings) {
  static const auto share = Measured<ClarvelJobSet>("women_share:8");
  return share.value(job, settings);
}

// Tamsel: the outgroup's differentiation less the ingroup's in the last period, where both
// groups recalled something in it.
std::optional<double> LastPeriodPdDifference(const TamselJobSet::JobResult& job,
                                             const TamselJobSet::Settings& settings) {
  static const auto in = Measured<TamselJobSet>("Pd:1:5");
  static const auto out = Measured<TamselJobSet>("Pd:2:5");
  constexpr std::size_t last = ct::perception::kPeriodsPerRun;
  if (job.ValidRuns[1][last] <= 0 || job.ValidRuns[2][last] <= 0) return std::nullopt;
  return *out.value(job, settings) - *in.value(job, settings);
}

// Tamsel: the jobs of each group averaged as Tamsel2 averages its runs: each job's measures
// added into the totals of every cell in which its groups recalled something, the totals then
// divided by the jobs that contributed, cells without any left out. With one run a job (a
// Tamsel1 run each), these are the class's runs averaged as Tamsel2's 1000 are.
nlohmann::json RunAverages(
    const std::vector<std::pair<TamselJobSet::Settings, std::vector<TamselJobSet::JobResult>>>&
        groups) {
  using namespace ct::perception;
  // The figure names its measures and the observer's groups as the model's measures do, in
  // the order of the cells' tables.
  const auto& rows = batch::kTamselMeasures.rows;
  const std::string_view names[3] = {rows[0].name, rows[1].name, rows[2].name};
  nlohmann::json figure = {{"kind", "run-averages"},
                           {"measures", {names[0], names[1], names[2]}},
                           {"observed", {batch::kGroupNames[0], batch::kGroupNames[1]}},
                           {"groups", nlohmann::json::array()}};
  auto state = std::make_unique<batch::BatchJobState>();
  for (const auto& [settings, jobs] : groups) {
    batch::ClearTotals(*state);
    for (const auto& job : jobs) {
      for (std::size_t g = 1; g <= kGroups; ++g) {
        for (std::size_t p = 1; p <= kPeriodsPerRun; ++p) {
          state->MeasureM[g][p] = job.M[g][p];
          state->MeasurePd[g][p] = job.Pd[g][p];
          state->MeasureVar[g][p] = job.Var[g][p];
          state->Missing[g][p] = job.ValidRuns[g][p] <= 0;
        }
      }
      batch::AddRunToTotals(*state);
    }
    batch::AverageTotals(*state);
    batch::FlagCellsWithoutData(*state);
    nlohmann::json cells = nlohmann::json::array();
    for (std::size_t g = 1; g <= kGroups; ++g) {
      for (std::size_t p = 1; p <= kPeriodsPerRun; ++p) {
        const bool missing = state->Missing[g][p];
        const auto measure = [&](const GroupPeriodTable<double>& table) {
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
    figure["groups"].push_back({{"cells", std::move(cells)}});
  }
  return figure;
}

std::vector<Activity> MakeActivities() {
  std::vector<Activity> rows;
  const auto clarvel = [] { return std::make_unique<JobSetModel<ClarvelJobSet>>(&TopWomenShare); };
  const auto tamsel = [] {
    return std::make_unique<JobSetModel<TamselJobSet>>(&LastPeriodPdDifference, &RunAverages);
  };
  // Clarvel's large run: a thousand organisations; Tamsel's: the tool's standard 20 jobs of
  // Tamsel2's 1000 runs, with the outgroup-less-ingroup comparison the tool reports.
  const LargeRunPlan clarvelLarge{.jobs = 1000, .seed = 1, .overrides = {}, .compared = false};
  const LargeRunPlan tamselLarge{
      .jobs = 20, .seed = 1, .overrides = {{"runs", "1000"}}, .compared = true};

  rows.push_back(Activity{
      .id = "clarvel-predict",
      .title = "Predict then run (Clarvel)",
      .about = "Each student predicts the women's share at the top level, then runs one "
               "organisation at the class's settings; the class sees its runs pooled beside its "
               "predictions.",
      .program = "clarvel",
      .programTitle = "Clarvel",
      .model = clarvel(),
      .statistic = "the women's share at the top level (level 8) at the end",
      .unit = "%",
      .shown = 100.0,
      .prediction = &kSharePrediction,
      .question = "What share of the top level (level 8) will be women at the end, in %?",
      .pageFields = {"shape", "bias"},
      .fixed = {},
      .groups = {{"The class", {{"shape", "pyramid"}, {"bias", "5%"}}}},
      .largeRun = clarvelLarge});
  rows.push_back(Activity{
      .id = "tamsel1-pool",
      .title = "Pool the runs (Tamsel1)",
      .about = "Each student makes one Tamsel1 run of 5 periods; the class's runs are averaged "
               "as Tamsel2 averages its 1000.",
      .program = "tamsel1",
      .programTitle = "Tamsel1",
      .model = tamsel(),
      .statistic = "the outgroup's Pd less the ingroup's in period 5",
      .unit = "",
      .shown = 1.0,
      .prediction = nullptr,
      .question = "",
      .pageFields = {"rate", "dist"},
      .fixed = {{"runs", "1"}},
      .groups = {{"The class", {{"rate", "10%"}, {"dist", "bell"}}}},
      .largeRun = tamselLarge});
  rows.push_back(Activity{
      .id = "clarvel-split",
      .title = "Split the class (Clarvel)",
      .about = "Two groups run organisations at different settings; the class compares the "
               "groups' means with their 95 % intervals.",
      .program = "clarvel",
      .programTitle = "Clarvel",
      .model = clarvel(),
      .statistic = "the women's share at the top level (level 8) at the end",
      .unit = "%",
      .shown = 100.0,
      .prediction = &kSharePrediction,
      .question = "What share of the top level (level 8) will be women at the end, in %?",
      .pageFields = {"shape", "bias"},
      .fixed = {},
      .groups = {{"Group A", {{"shape", "pyramid"}, {"bias", "1%"}}},
                 {"Group B", {{"shape", "pyramid"}, {"bias", "5%"}}}},
      .largeRun = clarvelLarge});
  rows.push_back(
      Activity{.id = "tamsel1-split",
               .title = "Split the class (Tamsel1)",
               .about = "Two groups make Tamsel1 runs with outgroups of different sizes; the class "
                        "compares the groups' means with their 95 % intervals.",
               .program = "tamsel1",
               .programTitle = "Tamsel1",
               .model = tamsel(),
               .statistic = "the outgroup's Pd less the ingroup's in period 5",
               .unit = "",
               .shown = 1.0,
               .prediction = nullptr,
               .question = "",
               .pageFields = {"rate", "dist"},
               .fixed = {{"runs", "1"}},
               .groups = {{"Group A", {{"rate", "10%"}, {"dist", "bell"}}},
                          {"Group B", {{"rate", "40%"}, {"dist", "bell"}}}},
               .largeRun = tamselLarge});
  return rows;
}

}  // namespace

const std::vector<Activity>& Activities() {
  static const std::vector<Activity> rows = MakeActivities();
  return rows;
}

const Activity* FindActivity(std::string_view id) {
  for (const Activity& activity : Activities()) {
    if (activity.id == id) return &activity;
  }
  return nullptr;
}

}  // namespace ct::classroom
