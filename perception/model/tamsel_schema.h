// Tamsel2's settings as one schema: the outgroup rate and the population distribution, each
// a list whose every value is a combination of its own (the rate varying slowest), and the
// runs of a job, one number for the whole job set. Every front end makes its options,
// fields, columns and form of Tamsel2's settings from this list; a setting added here is
// carried by all of them.
#pragma once

#include "common/settings_schema.h"
#include "perception/model/settings.h"

namespace ct::perception {

using TamselSchemaRow = SchemaOf<TamselSettings>;

inline constexpr auto kTamselSchema = TamselSchemaRow::Make(
    TamselSchemaRow::Field(kOutgroupRateSetting, &TamselSettings::outgroupRate,
                           Varies::ByCombination,
                           {.label = "Outgroup rates",
                            .what = "the outgroup's share of each period's members",
                            .inLabel = InLabel::FieldAndValue}),
    TamselSchemaRow::Field(kDistributionSetting, &TamselSettings::distribution,
                           Varies::ByCombination,
                           {.label = "Distributions",
                            .what = "the population distribution the members are drawn from"}),
    TamselSchemaRow::Field(kRunsSetting, &TamselSettings::runs, Varies::ByJobSet,
                           {.label = "Runs per job",
                            .what = "runs of 5 periods per job",
                            .inLabel = InLabel::Left,
                            .inHeading = InHeading::ValueAndField}));

}  // namespace ct::perception
