// Tamsel2's job set's activities for a class, of Tamsel1's page: "pool the runs", where each
// student's single run of 5 periods (the job set's job of one run) adds to a class average
// taken as Tamsel2 averages its 1000 runs, and "split the class", where two groups run with
// outgroups of different sizes; both pool the outgroup's Pd less the ingroup's in the last
// period, and are set against the tools' standard Tamsel2 run.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/experiment/class_activities.h"
#include "perception/job_set/tamsel_job_result.h"
#include "perception/model/settings.h"

namespace ct::perception::batch {

// The outgroup's differentiation less the ingroup's in the last period, where both groups
// recalled something in it.
std::optional<double> LastPeriodPdDifference(const TamselJobResult& job,
                                             const TamselSettings& settings);

// Each group's runs averaged as Tamsel2 averages its runs: each job's measures added into the
// totals of every cell in which its groups recalled something, the totals then divided by the
// jobs that contributed, cells without any left out. With one run a job (a Tamsel1 run each),
// these are the class's runs averaged as Tamsel2's 1000 are.
nlohmann::json RunAverages(
    const std::vector<std::pair<TamselSettings, std::vector<TamselJobResult>>>& groups);

using TamselActivity = ct::experiment::ClassActivity<TamselJobResult, TamselSettings>;
using ct::experiment::SettingText;

inline constexpr std::array<std::string_view, 2> kTamselPageFields{"rate", "dist"};
// A Tamsel1 run is one run of the job set's job.
inline constexpr std::array<SettingText, 1> kOneRun{{{"runs", "1"}}};
inline constexpr std::array<SettingText, 2> kBellTenPercent{{{"rate", "10%"}, {"dist", "bell"}}};
inline constexpr std::array<SettingText, 2> kBellFortyPercent{{{"rate", "40%"}, {"dist", "bell"}}};
inline constexpr std::array<ct::experiment::ActivityGroupDeclaration, 1> kWholeClass{
    {{"The class", kBellTenPercent}}};
inline constexpr std::array<ct::experiment::ActivityGroupDeclaration, 2> kTwoGroups{
    {{"Group A", kBellTenPercent}, {"Group B", kBellFortyPercent}}};
// The tools' standard 20 jobs of Tamsel2's 1000 runs, with the outgroup-less-ingroup
// comparison the tool reports.
inline constexpr std::array<SettingText, 1> kThousandRuns{{{"runs", "1000"}}};
inline constexpr ct::experiment::LargeRunDeclaration kTamselLargeRun{
    .jobs = 20, .seed = 1, .overrides = kThousandRuns, .compared = true};

inline constexpr std::array<TamselActivity, 2> kTamselActivities{{
    {.id = "tamsel1-pool",
     .title = "Pool the runs (Tamsel1)",
     .about = "Each student makes one Tamsel1 run of 5 periods; the class's runs are averaged "
              "as Tamsel2 averages its 1000.",
     .program = "tamsel1",
     .statistic = "the outgroup's Pd less the ingroup's in period 5",
     .pageFields = kTamselPageFields,
     .fixed = kOneRun,
     .groups = kWholeClass,
     .largeRun = kTamselLargeRun,
     .value = &LastPeriodPdDifference},
    {.id = "tamsel1-split",
     .title = "Split the class (Tamsel1)",
     .about = "Two groups make Tamsel1 runs with outgroups of different sizes; the class "
              "compares the groups' means with their 95 % intervals.",
     .program = "tamsel1",
     .statistic = "the outgroup's Pd less the ingroup's in period 5",
     .pageFields = kTamselPageFields,
     .fixed = kOneRun,
     .groups = kTwoGroups,
     .largeRun = kTamselLargeRun,
     .value = &LastPeriodPdDifference},
}};

}  // namespace ct::perception::batch
