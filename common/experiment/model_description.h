// A model as the experiment page builds its form from it: its name, program and title, each
// setting of its schema in order (field, option, label, what it is, whether it takes a list,
// its standard value and what it allows, as the refusals say it), the jobs per combination,
// and what its comparison compares. Nothing of a setting is written again in the page.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "common/experiment/experiment_plan.h"
#include "common/job_set_settings.h"
#include "common/settings_schema.h"

namespace ct::experiment {

template <class Table>
nlohmann::json SettingDescription(const Table& table, Varies varies, const SettingLook& look) {
  return {{"field", table.field},
          {"option", table.option},
          {"label", look.label},
          {"what", look.what},
          {"list", varies == Varies::ByCombination},
          {"standard", table.StandardText()},
          {"allowed", AllowedText(table, varies)}};
}

template <class Tool>
nlohmann::json ModelDescription() {
  nlohmann::json settings = nlohmann::json::array();
  ForEachField(Tool::kSchema, [&](const auto& row) {
    settings.push_back(SettingDescription(*row.table, row.varies, row.look));
  });
  return {{"model", Tool::kName},
          {"program", Tool::kProgram},
          {"title", Tool::kTitle},
          {"settings", std::move(settings)},
          {"jobs", SettingDescription(Tool::kJobs, Varies::ByJobSet, kJobsLook)},
          {"compare", {{"option", "--compare"}, {"what", Tool::kComparison}}},
          {"precision",
           {{"field", kPrecisionSetting.field},
            {"option", kPrecisionSetting.option},
            {"label", "Precision"},
            {"what", "the half-width of the 95 % interval aimed at; jobs is then the most run"},
            {"allowed", kPrecisionSetting.Allowed()}}},
          {"statistic",
           {{"field", kStatisticField},
            {"label", "of the statistic"},
            {"allowed", Tool::kMeasures.StatisticsHelp()}}}};
}

}  // namespace ct::experiment
