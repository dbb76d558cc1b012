// Clarvel's settings as one schema: the organisation's shape, the men's bonus and the chance
// of leaving, each a list whose every value is a combination of its own (the shape varying
// slowest), the period limit, one for the whole job set, and then the hires' chance of being
// a woman and the scores' mean and sd, lists again, which a job set shows only where it gives
// them a value other than the standard one. Every front end makes its options, fields,
// columns and form of Clarvel's settings from this list; a setting added here is carried by
// all of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/settings_schema.h"
#include "organisation/model/job_length.h"
#include "organisation/model/settings.h"

namespace ct::organisation {

// A chance of leaving so low that most jobs would be stopped at the period limit is refused,
// naming the lowest the limit allows.
inline std::optional<std::string> LeaveChanceCanFinish(const double& leaveChance,
                                                       std::string_view item,
                                                       const ClarvelSettings& below,
                                                       Naming naming) {
  return TooLowLeaveChance(leaveChance, item, NameIn(kLeaveChanceSetting, naming), below.maxPeriods,
                           NameIn(kMaxPeriodsSetting, naming));
}

using ClarvelSchemaRow = SchemaOf<ClarvelSettings>;

inline constexpr auto kClarvelSchema = ClarvelSchemaRow::Make(
    ClarvelSchemaRow::Field(
        kShapeSetting, &ClarvelSettings::shape, Varies::ByCombination,
        {.label = "Shapes", .what = "the organisation's shape, the head-counts of its levels"}),
    ClarvelSchemaRow::Field(kBiasSetting, &ClarvelSettings::bias, Varies::ByCombination,
                            {.label = "Biases", .what = "the men's bonus"}),
    ClarvelSchemaRow::Field(kLeaveChanceSetting, &ClarvelSettings::leaveChance,
                            Varies::ByCombination,
                            {.label = "Turnovers",
                             .what = "the chance of leaving per period",
                             .inLabel = InLabel::FieldAndValue},
                            &LeaveChanceCanFinish),
    ClarvelSchemaRow::Field(kMaxPeriodsSetting, &ClarvelSettings::maxPeriods, Varies::ByJobSet,
                            {.label = "Period limit",
                             .what = "periods after which a job that has not replaced the whole "
                                     "first staff is stopped, counted as unfinished and left "
                                     "out of the statistics; a turnover at which most jobs "
                                     "would be stopped is refused",
                             .column = CsvColumn::Trailing,
                             .inLabel = InLabel::Left,
                             .inHeading = InHeading::Left}),
    ClarvelSchemaRow::Field(kWomanChanceSetting, &ClarvelSettings::womanChance,
                            Varies::ByCombination,
                            {.label = "Women's shares of hires",
                             .what = "the chance that a hire is a woman",
                             .column = CsvColumn::Trailing,
                             .inLabel = InLabel::FieldAndValue,
                             .written = Written::WhereGiven}),
    ClarvelSchemaRow::Field(kScoreMeanSetting, &ClarvelSettings::scoreMean, Varies::ByCombination,
                            {.label = "Score means",
                             .what = "the mean of the scores drawn for the first staff and "
                                     "every hire, before a man's bonus",
                             .column = CsvColumn::Trailing,
                             .inLabel = InLabel::FieldAndValue,
                             .written = Written::WhereGiven}),
    ClarvelSchemaRow::Field(kScoreSdSetting, &ClarvelSettings::scoreSd, Varies::ByCombination,
                            {.label = "Score sds",
                             .what = "the standard deviation of the scores drawn",
                             .column = CsvColumn::Trailing,
                             .inLabel = InLabel::FieldAndValue,
                             .written = Written::WhereGiven}));

}  // namespace ct::organisation
