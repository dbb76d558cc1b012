// Clarvel's activities for a class: "predict then run", where each student predicts the
// women's share at the top level and runs one organisation at the class's settings, and "split
// the class", where two groups run at different biases; both pool the women's share at the top
// at the end of each job, and are set against a thousand organisations of the tools.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "common/experiment/class_activities.h"
#include "organisation/job_set/clarvel_job_result.h"
#include "organisation/model/settings.h"

namespace ct::organisation {

// A share in per cent, as a student predicts the women's share at the top.
inline constexpr Setting<double> kSharePrediction{
    .option = "--prediction",
    .field = "prediction",
    .names = {},
    .standard = 0.0,
    .numbers = NumberRange{0.0, Bound::Closed, 100.0, Bound::Closed, "a share in % from 0 to 100"}};

// The women's share at the top level at the end of a job, of the finished jobs, as the tools'
// reports count it.
std::optional<double> TopWomenShare(const ClarvelJobResult& job, const ClarvelSettings& settings);

using ClarvelActivity = ct::experiment::ClassActivity<ClarvelJobResult, ClarvelSettings>;
using ct::experiment::SettingText;

inline constexpr std::array<std::string_view, 2> kClarvelPageFields{"shape", "bias"};
inline constexpr std::array<SettingText, 2> kClassSettings{{{"shape", "pyramid"}, {"bias", "5%"}}};
inline constexpr std::array<SettingText, 2> kGroupASettings{{{"shape", "pyramid"}, {"bias", "1%"}}};
inline constexpr std::array<ct::experiment::ActivityGroupDeclaration, 1> kWholeClass{
    {{"The class", kClassSettings}}};
inline constexpr std::array<ct::experiment::ActivityGroupDeclaration, 2> kTwoGroups{
    {{"Group A", kGroupASettings}, {"Group B", kClassSettings}}};
// A thousand organisations.
inline constexpr ct::experiment::LargeRunDeclaration kClarvelLargeRun{.jobs = 1000, .seed = 1};

inline constexpr std::array<ClarvelActivity, 2> kClarvelActivities{{
    {.id = "clarvel-predict",
     .title = "Predict then run (Clarvel)",
     .about = "Each student predicts the women's share at the top level, then runs one "
              "organisation at the class's settings; the class sees its runs pooled beside its "
              "predictions.",
     .program = "clarvel",
     .statistic = "the women's share at the top level (level 8) at the end",
     .unit = "%",
     .shown = 100.0,
     .prediction = &kSharePrediction,
     .question = "What share of the top level (level 8) will be women at the end, in %?",
     .pageFields = kClarvelPageFields,
     .groups = kWholeClass,
     .largeRun = kClarvelLargeRun,
     .value = &TopWomenShare},
    {.id = "clarvel-split",
     .title = "Split the class (Clarvel)",
     .about = "Two groups run organisations at different settings; the class compares the "
              "groups' means with their 95 % intervals.",
     .program = "clarvel",
     .statistic = "the women's share at the top level (level 8) at the end",
     .unit = "%",
     .shown = 100.0,
     .prediction = &kSharePrediction,
     .question = "What share of the top level (level 8) will be women at the end, in %?",
     .pageFields = kClarvelPageFields,
     .groups = kTwoGroups,
     .largeRun = kClarvelLargeRun,
     .value = &TopWomenShare},
}};

}  // namespace ct::organisation
