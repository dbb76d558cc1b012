// The activities a class can do, one row each: the model's job set the class's runs make, the
// program page the students run, the statistic the class pools (taken from each job's result),
// the prediction asked before the run, the settings the teacher chooses (and the page's
// address carries), the settings fixed for the activity, the groups the class is split into,
// and the tools' large run the class is set against. The rows are what the registry's models
// offer in their packages (common/experiment/class_activities.h); the server knows no model.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "class/class_model.h"
#include "common/setting_table.h"

namespace ct::classroom {

struct ActivityGroup {
  std::string_view name;  // "The class", "Group A"
  SettingTexts settings;  // the standard settings of the group, beside the activity's fixed ones
};

struct Activity {
  std::string_view id;            // as requests name it: "clarvel-predict"
  std::string_view title;         // "Predict then run (Clarvel)"
  std::string_view about;         // one sentence for the teacher's page
  std::string_view program;       // the program page students run: "clarvel" is clarvel.html
  std::string_view programTitle;  // its title: "Clarvel"
  std::unique_ptr<const ClassModel> model;
  std::string_view statistic;  // "the women's share at the top level (level 8)"
  std::string_view unit;       // how the statistic is shown: "%", or none
  double shown = 1.0;          // the statistic as shown is its value times this
  // The prediction each student makes before the run, in the statistic's shown units (the
  // table's field, range and refusal), or none.
  const Setting<double>* prediction = nullptr;
  std::string_view question;
  std::vector<std::string_view> pageFields;  // chosen by the teacher, carried by the address
  SettingTexts fixed;                        // the rest of the class's settings that differ
  std::vector<ActivityGroup> groups;         // one for the whole class, or the split's
  LargeRunPlan largeRun;
};

// Every activity, in the order the teacher's page offers them.
const std::vector<Activity>& Activities();

// The activity of that id, or none.
const Activity* FindActivity(std::string_view id);

}  // namespace ct::classroom
