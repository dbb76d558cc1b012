// The activities a model's package offers a class, declared in the package as data: what the
// class does (its id, title and one sentence), the program page its students run, the
// statistic the class pools (taken from each job's result) and how it is shown, the prediction
// asked before the run, the settings the teacher chooses (which the page's address carries),
// those fixed for the activity, the groups the class is split into with each one's settings,
// and the tools' large run the class is set against. The class server finds them through the
// registry and knows no model of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "common/setting_table.h"

namespace ct::experiment {

// A setting's value as the user gives it, by its field: "bias" "5%".
struct SettingText {
  std::string_view field = {};
  std::string_view text = {};
};

struct ActivityGroupDeclaration {
  std::string_view name = {};  // "The class", "Group A"
  std::span<const SettingText> settings = {};
};

// The tools' run of many jobs at a group's settings.
struct LargeRunDeclaration {
  int jobs = 0;
  std::uint64_t seed = 0;
  std::span<const SettingText> overrides = {};  // settings of the large run that differ
  bool compared = false;                        // run with the tools' --compare
};

template <class JobResult, class Settings>
struct ClassActivity {
  std::string_view id = {};         // as requests name it: "clarvel-predict"
  std::string_view title = {};      // "Predict then run (Clarvel)"
  std::string_view about = {};      // one sentence for the teacher's page
  std::string_view program = {};    // the registry's program whose page students run: "clarvel"
  std::string_view statistic = {};  // "the women's share at the top level (level 8) at the end"
  std::string_view unit = {};       // how it is shown: "%", or none
  double shown = 1.0;               // the statistic as shown is its value times this
  const Setting<double>* prediction = nullptr;  // in the shown units, or none
  std::string_view question = {};
  std::span<const std::string_view> pageFields = {};
  std::span<const SettingText> fixed = {};
  std::span<const ActivityGroupDeclaration> groups = {};
  LargeRunDeclaration largeRun;
  // The value the class pools of a job; none for a job the model leaves out.
  std::optional<double> (*value)(const JobResult& job, const Settings& settings) = nullptr;
};

// A model whose package offers class activities (kClassActivities, a list of ClassActivity),
// and may draw the class's runs in a figure of its own (ClassFigure).
template <class M>
concept OffersClassActivities = requires {
  M::kClassActivities;
};

}  // namespace ct::experiment
