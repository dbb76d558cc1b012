/*
 * Turns the activities declared by the registry's model types into one table of rows, built at the
 * first call and kept until the process ends. Each declaration gets a row with its own
 * JobSetModel, held through the ClassModel interface, which is where the model's type is left
 * behind. FindActivity walks the same table, so a pointer it returns stays valid and a ClassRecord
 * can hold one.
 */
#include "class/activities.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "class/job_set_model.h"
#include "common/experiment/class_activities.h"
#include "registry/models.h"
#include "registry/programs.h"

namespace ct::classroom {

namespace {

SettingTexts TextsOf(std::span<const ct::experiment::SettingText> settings) {
  SettingTexts texts;
  // Both views are copied into strings the map owns; where a field is given twice, the later text
  // wins.
  for (const auto& [field, text] : settings)
    texts[std::string(field)] = std::string(text);
  return texts;
}

// Every activity the registry's models offer, in the registry's order, each run on its
// model's job set.
std::vector<Activity> MakeActivities() {
  std::vector<Activity> rows;
  // The argument serves only for its type: the lambda is compiled once for each model.
  ct::registry::Models::ForEach([&](auto model) {
    using Tool = decltype(model);
    // Decided at compile time, so a model without class activities need not have kClassActivities
    // at all.
    if constexpr (ct::experiment::OffersClassActivities<Tool>) {
      for (const auto& declared : Tool::kClassActivities) {
        typename JobSetModel<Tool>::FigureOf figure;
        // ClassFigure is optional for a model: the assignment is compiled only where
        // Tool::ClassFigure can be called.
        if constexpr (requires { Tool::ClassFigure({}); }) figure = &Tool::ClassFigure;
        // Null where the registry has no such program; the row's title then falls back to the
        // program's name.
        const ct::registry::Program* program = ct::registry::ProgramNamed(declared.program);
        Activity activity{
            .id = declared.id,
            .title = declared.title,
            .about = declared.about,
            .program = declared.program,
            .programTitle = program != nullptr ? program->title : declared.program,
            .model = std::make_unique<JobSetModel<Tool>>(declared.value, figure),
            .statistic = declared.statistic,
            .unit = declared.unit,
            .shown = declared.shown,
            .prediction = declared.prediction,
            .question = declared.question,
            .pageFields = {declared.pageFields.begin(), declared.pageFields.end()},
            .fixed = TextsOf(declared.fixed),
            .groups = {},
            .largeRun = LargeRunPlan{.jobs = declared.largeRun.jobs,
                                     .seed = declared.largeRun.seed,
                                     .overrides = TextsOf(declared.largeRun.overrides),
                                     .compared = declared.largeRun.compared}};
        for (const auto& group : declared.groups)
          activity.groups.push_back(ActivityGroup{group.name, TextsOf(group.settings)});
        // Moved because the row owns its model through a unique_ptr and cannot be copied.
        rows.push_back(std::move(activity));
      }
    }
  });
  return rows;
}

}  // namespace

const std::vector<Activity>& Activities() {
  // A function-local static is initialised once even if several threads make the first call
  // together.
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
