// What the pages are shown of a class, as JSON: the activity, each group's settings and the
// program page's address for them, the runs pooled (each value, the mean with its 95 %
// interval, the predictions), the model's own figure, the tools' large run at the same
// settings and the tools' command line for the class's job set. The teacher's view adds each
// student's row (nickname, prediction, result); a student's adds that student's own. Every
// number is the server's: the statistic of each job it ran, pooled with the reports'
// Summarize, shown in the activity's units (the women's share in %).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "class/activities.h"
#include "class/class_book.h"
#include "class/class_model.h"

namespace ct::classroom {

// The large run at a group's settings, where it has been computed.
using LargeRunOf = std::function<const LargeRun*(const ClassRecord&, int group)>;

// The seed a student's job draws from: JobSeed(class seed, group, job), as job `job` of
// combination `group` of the tools' job set with the class's seed.
std::uint64_t StudentSeed(const ClassRecord& record, const Student& student);

// The program page at the group's settings and the seed:
// "clarvel.html?shape=pyramid&bias=5%25&seed=7".
std::string ProgramAddress(const Activity& activity, const SettingTexts& settings,
                           std::uint64_t seed);

// The runs the class pools, group by group in job order: every submission not removed.
std::vector<GroupJobs> PooledJobs(const ClassRecord& record);

// The tools' command line that runs the pooled runs as one job set, where they are jobs 0 to
// N-1 of every group; none otherwise.
std::optional<std::string> PooledCommandLine(const ClassRecord& record);

// The key a large run is kept by: the model, the settings and the plan.
std::string LargeRunKey(const Activity& activity, const SettingTexts& settings);
nlohmann::json LargeRunJson(const LargeRun& run);
LargeRun LargeRunFromJson(const nlohmann::json& json);

nlohmann::json ClassView(const ClassRecord& record, const LargeRunOf& largeRun, bool teacher);
nlohmann::json StudentView(const ClassRecord& record, const Student& student);

// The activities as the teacher's form offers them.
nlohmann::json ActivitiesJson();

}  // namespace ct::classroom
