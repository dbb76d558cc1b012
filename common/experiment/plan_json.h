// An experiment's plan as the experiment page holds it: the model, its program, the seed (as
// text: a JavaScript number holds only 53 bits), the jobs and the comparison, each setting's
// values as the user gives them (for the address and the form), every combination with its
// name and the record the tools write of its settings, which its workers' jobs read back
// through the schema, and the equivalent command line.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "common/experiment/experiment_plan.h"
#include "common/settings_schema.h"

namespace ct::experiment {

template <class Tool>
nlohmann::json PlanJson(const ExperimentPlan<Tool>& plan) {
  nlohmann::json texts = nlohmann::json::object();
  std::size_t row = 0;
  ForEachField(Tool::kSchema, [&](const auto& field) {
    texts[std::string(field.table->field)] = plan.texts[row++];
  });
  nlohmann::json combinations = nlohmann::json::array();
  for (const auto& settings : plan.combinations) {
    combinations.push_back({{"label", CombinationLabel(Tool::kSchema, settings)},
                            {"settings", Tool::SettingsToJson(settings)}});
  }
  return {
      {"model", Tool::kName},
      {"program", Tool::kProgram},
      {"seed", plan.seed ? nlohmann::json(std::to_string(*plan.seed)) : nlohmann::json(nullptr)},
      {"jobs", plan.jobs},
      {"compare", plan.compared},
      {"texts", std::move(texts)},
      {"combinations", std::move(combinations)},
      {"precision", plan.precision ? nlohmann::json(ShortestText(plan.precision->halfWidth))
                                   : nlohmann::json(nullptr)},
      {"statistic",
       plan.precision ? nlohmann::json(plan.precision->statistic) : nlohmann::json(nullptr)},
      {"command", plan.CommandLine()}};
}

}  // namespace ct::experiment
