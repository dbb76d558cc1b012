// What the class server asks of a model's job set, whatever the model: its settings read
// through the model's schema (with the tools' refusal lines), one job run from its settings
// and seed and kept as the tools' own record of it, the statistic the class pools taken from
// that record, a class's jobs reported in the tools' CSV and JSON, the tools' run of many
// jobs for the same settings, and the command line that runs a class's job set with the
// tools. Settings travel as texts by field, as the user gives them ("bias" -> "5%"), and are
// read again through the schema wherever they are used.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/report/report.h"
#include "common/setting_lists.h"

namespace ct::classroom {

// A job set's settings by field, as the user gives them: every field of the model's schema
// once read ("shape" -> "pyramid", "bias" -> "5%", "turnover" -> "0.15", ...).
using SettingTexts = std::map<std::string, std::string, std::less<>>;

// One job as the server ran it: the tools' record of its raw result (the JSON a shard holds
// for it, without its number) and the statistic the class pools, none for a job the model
// leaves out of its statistics (Clarvel's stopped at the period limit).
struct JobOutcome {
  std::string record;
  std::optional<double> value;
};

// A group's jobs in job order (job j drew from JobSeed(seed, group, j)), as records.
struct GroupJobs {
  SettingTexts settings;
  std::vector<std::string> records;
};

// The tools' run of many jobs at a group's settings: what the class's numbers are set against.
struct LargeRunPlan {
  int jobs = 0;
  std::uint64_t seed = 0;
  SettingTexts overrides;  // settings of the large run that differ from the class's
  bool compared = false;   // run with the tools' --compare (shown on its command line)
};

struct LargeRun {
  int jobs = 0;
  std::uint64_t seed = 0;
  std::size_t counted = 0;  // jobs with a value of the statistic
  double mean = 0.0;
  std::optional<double> ci95;
  std::string command;    // the tools' command line that runs it
  nlohmann::json figure;  // the model's figure of it, or null
};

class ClassModel {
 public:
  virtual ~ClassModel() = default;

  virtual std::string_view Model() const = 0;  // as the experiment page names it: "clarvel"

  // Every field of the schema from the texts given (the rest at their standard values), or
  // the tools' line that refuses the first value it does not take.
  virtual Reading<SettingTexts> ReadSettings(const SettingTexts& given) const = 0;

  // Settings already read by ReadSettings.
  virtual JobOutcome RunJob(const SettingTexts& settings, std::uint64_t seed) const = 0;

  // The class's jobs as the tools report a job set of those settings and jobs.
  virtual std::string Report(const std::vector<GroupJobs>& groups, std::uint64_t seed,
                             ct::report::OutputFormat format) const = 0;

  // The model's own figure of the groups' jobs (Tamsel's averages over the runs), or null.
  virtual nlohmann::json Figure(const std::vector<GroupJobs>& groups) const = 0;

  // The tools' run of plan.jobs jobs from plan.seed at the settings, on `threads` threads;
  // none where `stop` was set meanwhile (it is read between any two periods of a job).
  virtual std::optional<LargeRun> RunLarge(const SettingTexts& settings, const LargeRunPlan& plan,
                                           int threads, const std::atomic<bool>& stop) const = 0;

  // The tools' command line that runs the groups as a job set of `jobs` jobs per group from
  // `seed`, where the groups are the combinations of lists of the settings in their order;
  // none where they are not.
  virtual std::optional<std::string> CommandLine(const std::vector<SettingTexts>& groups, int jobs,
                                                 std::uint64_t seed) const = 0;

  // The values a setting offers by name ("pyramid", "rectangle"), for the teacher's form.
  virtual std::vector<std::string> NamedValues(std::string_view field) const = 0;
};

}  // namespace ct::classroom
