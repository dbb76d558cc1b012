// Tamsel2's settings as one schema: the outgroup rate and the population distribution, each
// a list whose every value is a combination of its own (the rate varying slowest), and the
// runs of a job, one number for the whole job set; then the chances of noticing, losing and
// recalling, lists again, and the memory's capacity, the members per period and the periods
// per run, one each for the job set, which a job set shows only where it gives them a value
// other than the standard one. Every front end makes its options, fields, columns and form of
// Tamsel2's settings from this list; a setting added here is carried by all of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/settings_schema.h"
#include "perception/model/settings.h"

namespace ct::perception {

// An outgroup share that gives no member of a period to one of the two groups is refused,
// naming the members it was taken of.
inline std::optional<std::string> OutgroupGivesBothGroups(const double& rate, std::string_view item,
                                                          const TamselSettings& below,
                                                          Naming naming) {
  const std::int32_t size = OutgroupSizeOf(rate, below.members);
  if (size >= 1 && size < below.members) return std::nullopt;
  const std::string members = std::to_string(below.members);
  return std::string(NameIn(kOutgroupRateSetting, naming)) + ": '" + std::string(item) +
         "' gives " + std::to_string(size) + " of a period's " + members +
         " members to the outgroup, with " + std::string(NameIn(kMembersSetting, naming)) + " " +
         members + "; allowed: a percentage that gives it from 1 to " +
         std::to_string(below.members - 1) + " of them (rounded, halves to even)";
}

// A memory too small for what a run may store (every member of every period) is refused.
inline std::optional<std::string> MemoryHoldsARun(const std::int32_t& capacity,
                                                  std::string_view item,
                                                  const TamselSettings& below, Naming naming) {
  const std::int32_t most = below.members * below.periods;
  if (capacity >= most) return std::nullopt;
  const std::string members(NameIn(kMembersSetting, naming));
  const std::string periods(NameIn(kPeriodsSetting, naming));
  return std::string(NameIn(kCapacitySetting, naming)) + ": '" + std::string(item) +
         "' is too small for a run of " + periods + " " + std::to_string(below.periods) + " with " +
         members + " " + std::to_string(below.members) + ", which may store " +
         std::to_string(most) + " exemplars; allowed: a whole number from " + std::to_string(most) +
         " to " + std::to_string(kCapacitySetting.high) + ", or fewer " + members + " or " +
         periods;
}

using TamselSchemaRow = SchemaOf<TamselSettings>;

// How the settings added to the model's own show: where given, at the end of the CSV's rows,
// named with their field in a combination's name.
inline constexpr SettingLook AddedLook(std::string_view label, std::string_view what,
                                       InLabel inLabel = InLabel::FieldAndValue) {
  return {.label = label,
          .what = what,
          .column = CsvColumn::Trailing,
          .inLabel = inLabel,
          .inHeading = InHeading::FieldAndValue,
          .written = Written::WhereGiven};
}

inline constexpr auto kTamselSchema = TamselSchemaRow::Make(
    TamselSchemaRow::Field(kOutgroupRateSetting, &TamselSettings::outgroupRate,
                           Varies::ByCombination,
                           {.label = "Outgroup rates",
                            .what = "the outgroup's share of each period's members",
                            .inLabel = InLabel::FieldAndValue},
                           &OutgroupGivesBothGroups),
    TamselSchemaRow::Field(kDistributionSetting, &TamselSettings::distribution,
                           Varies::ByCombination,
                           {.label = "Distributions",
                            .what = "the population distribution the members are drawn from"}),
    TamselSchemaRow::Field(kRunsSetting, &TamselSettings::runs, Varies::ByJobSet,
                           {.label = "Runs per job",
                            .what = "runs per job, each of the periods per run",
                            .inLabel = InLabel::Left,
                            .inHeading = InHeading::ValueAndField}),
    TamselSchemaRow::Field(kNoticeExtremeSetting, &TamselSettings::noticeExtreme,
                           Varies::ByCombination,
                           AddedLook("Noticing chances at the extremes",
                                     "the chance of noticing a member in category 1 or 7")),
    TamselSchemaRow::Field(kNoticeMiddleSetting, &TamselSettings::noticeMiddle,
                           Varies::ByCombination,
                           AddedLook("Noticing chances in the middle",
                                     "the chance of noticing a member in categories 2 to 6")),
    TamselSchemaRow::Field(
        kLossSetting, &TamselSettings::loss, Varies::ByCombination,
        AddedLook("Losing chances", "the chance of losing a noticed member before storage")),
    TamselSchemaRow::Field(kRecallExtremeSetting, &TamselSettings::recallExtreme,
                           Varies::ByCombination,
                           AddedLook("Recall chances at the extremes",
                                     "the chance of recalling an exemplar in category 1 or 7")),
    TamselSchemaRow::Field(kRecallMiddleSetting, &TamselSettings::recallMiddle,
                           Varies::ByCombination,
                           AddedLook("Recall chances in the middle",
                                     "the chance of recalling an exemplar in categories 2 to 6")),
    TamselSchemaRow::Field(kCapacitySetting, &TamselSettings::capacity, Varies::ByJobSet,
                           AddedLook("Memory capacity",
                                     "the exemplars the memory holds; a run that may store more "
                                     "is refused",
                                     InLabel::Left),
                           &MemoryHoldsARun),
    TamselSchemaRow::Field(
        kMembersSetting, &TamselSettings::members, Varies::ByJobSet,
        AddedLook("Members per period", "the members drawn in each period, both groups together",
                  InLabel::Left)),
    TamselSchemaRow::Field(
        kPeriodsSetting, &TamselSettings::periods, Varies::ByJobSet,
        AddedLook("Periods per run", "the periods of each run, over which the memory grows",
                  InLabel::Left)));

}  // namespace ct::perception
