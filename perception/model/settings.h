// The settings of a perception job in the model's own terms, read once at its start, and
// the table of each: the outgroup's share of each period's members, which gives the number
// of outgroup members in every period, the population distribution the members are drawn
// from, the chances of noticing, losing and recalling, the members per period, the periods
// per run, the memory's capacity, and the number of runs a Tamsel2 job makes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/rounding.h"
#include "common/setting_table.h"
#include "perception/model/job_state.h"
#include "perception/model/population_distributions.h"

namespace ct::perception {

// Item i of the window's OutRate stands for kOutgroupRateNames[i]; the window shows the
// first with a leading space. The tools take any other percentage besides, as long as it
// gives each group at least one of the period's members (OutgroupGivesBothGroups).
inline constexpr std::array<NamedValue<double>, 4> kOutgroupRateNames{{
    {"5%", 0.05, " 5%"},
    {"10%", 0.1},
    {"20%", 0.2},
    {"40%", 0.4},
}};
inline constexpr std::array kOutgroupRates = ValuesOf(kOutgroupRateNames);
inline constexpr Setting<double> kOutgroupRateSetting{
    .option = "--rate",
    .field = "rate",
    .names = kOutgroupRateNames,
    .standard = kOutgroupRates[1],
    .numbers = NumberRange{0.0, Bound::Open, 1.0, Bound::Open, "a percentage p with 0% < p < 100%"},
    .form = NumberForm::Percent};

// Item i of the window's DistPop stands for kDistributionNames[i].
inline constexpr std::array<NamedValue<PopulationDistribution>, kPopDistributionCount>
    kDistributionNames{{
        {"bell", PopulationDistribution::Bell},
        {"skew", PopulationDistribution::Skew},
        {"bimodal", PopulationDistribution::Bimodal},
    }};

// The population distribution as the weights of the seven categories, the three rows under
// their names; a category's share is its weight over the weights' sum.
inline constexpr std::array<NamedValue<CategoryDistribution>, kPopDistributionCount>
    kDistributionWeightNames = [] {
      std::array<NamedValue<CategoryDistribution>, kPopDistributionCount> named{};
      for (std::size_t i = 0; i < named.size(); ++i)
        named[i] = {kDistributionNames[i].name, SharesOf(kDistributionNames[i].value)};
      return named;
    }();
inline constexpr bool SomeWeight(const CategoryDistribution& weights) {
  for (int category = 1; category <= kCategories; ++category) {
    if (weights[static_cast<std::size_t>(category)] > 0.0) return true;
  }
  return false;
}
inline constexpr ListSetting<double, kCategories> kDistributionSetting{
    .option = "--dist",
    .field = "dist",
    .names = kDistributionWeightNames,
    .standard = SharesOf(PopulationDistribution::Bell),
    .low = 0.0,
    .high = 1e6,
    .description =
        "7 weights of the categories 1 to 7, parted by '/', each from 0 to 1000000 "
        "and not all 0, e.g. 1/2/4/6/4/2/1",
    .together = &SomeWeight};

// The runs of a Tamsel2 job: 1000 in the window, a setting of the tools.
inline constexpr WholeSetting<std::int32_t> kRunsSetting{"--runs", "runs", 1, 10'000'000, 1000};

// The chances of noticing a member, of losing a noticed one before storage and of recalling
// an exemplar, in the extreme categories 1 and 7 and in the middle ones.
inline constexpr NumberRange kChanceRange{
    0.0, Bound::Closed, 1.0, Bound::Closed, "a chance p with 0 <= p <= 1", true};
inline constexpr Setting<double> kNoticeExtremeSetting{.option = "--notice-extreme",
                                                       .field = "notice_extreme",
                                                       .names = {},
                                                       .standard = kNoticeExtremeProbability,
                                                       .numbers = kChanceRange};
inline constexpr Setting<double> kNoticeMiddleSetting{.option = "--notice-middle",
                                                      .field = "notice_middle",
                                                      .names = {},
                                                      .standard = kNoticeMiddleProbability,
                                                      .numbers = kChanceRange};
inline constexpr Setting<double> kLossSetting{.option = "--loss",
                                              .field = "loss",
                                              .names = {},
                                              .standard = kLossProbability,
                                              .numbers = kChanceRange};
inline constexpr Setting<double> kRecallExtremeSetting{.option = "--recall-extreme",
                                                       .field = "recall_extreme",
                                                       .names = {},
                                                       .standard = kRecallExtremeProbability,
                                                       .numbers = kChanceRange};
inline constexpr Setting<double> kRecallMiddleSetting{.option = "--recall-middle",
                                                      .field = "recall_middle",
                                                      .names = {},
                                                      .standard = kRecallMiddleProbability,
                                                      .numbers = kChanceRange};

// The members of a period (both groups need one at least), the periods of a run and the
// memory's capacity, each within what its table holds.
inline constexpr WholeSetting<std::int32_t> kMembersSetting{"--members", "members", 2,
                                                            kMembersPerPeriod, kMembersPerPeriod};
inline constexpr WholeSetting<std::int32_t> kPeriodsSetting{"--periods", "periods", 1,
                                                            kMostPeriodsPerRun, kPeriodsPerRun};
inline constexpr WholeSetting<std::int32_t> kCapacitySetting{"--capacity", "capacity", 1,
                                                             kMemoryCapacity, kMemoryCapacity};

struct PerceptionSettings {
  double outgroupRate = kOutgroupRateSetting.standard;
  CategoryDistribution distribution = kDistributionSetting.standard;
  double noticeExtreme = kNoticeExtremeSetting.standard;
  double noticeMiddle = kNoticeMiddleSetting.standard;
  double loss = kLossSetting.standard;
  double recallExtreme = kRecallExtremeSetting.standard;
  double recallMiddle = kRecallMiddleSetting.standard;
  std::int32_t members = kMembersSetting.standard;
  std::int32_t periods = kPeriodsSetting.standard;
  std::int32_t capacity = kCapacitySetting.standard;

  friend bool operator==(const PerceptionSettings&, const PerceptionSettings&) = default;
};

// The settings of a Tamsel2 job of the command-line tool and the browser: the model's, and
// the number of runs.
struct TamselSettings : PerceptionSettings {
  std::int32_t runs = kRunsSetting.standard;

  friend bool operator==(const TamselSettings&, const TamselSettings&) = default;
};

// The outgroup's members in every period: the share of the members, rounded (halves to even).
inline std::int32_t OutgroupSizeOf(double outgroupRate, std::int32_t members) {
  return static_cast<std::int32_t>(ct::roundHalfEven(static_cast<double>(members) * outgroupRate));
}

// The running sums of the categories' shares, each share its weight over the weights' sum,
// added in category order; the named rows' weights are their shares, summing to exactly 1.
inline CategoryDistribution CumulativeOf(const CategoryDistribution& weights) {
  double total = 0.0;
  for (std::size_t category = 1; category <= kCategories; ++category)
    total += weights[category];
  CategoryDistribution cumulative{};
  double runningSum = 0.0;
  for (std::size_t category = 1; category <= kCategories; ++category) {
    runningSum += weights[category] / total;
    cumulative[category] = runningSum;
  }
  return cumulative;
}

inline void ReadSettings(JobState& state, const PerceptionSettings& settings) {
  state.OutgroupRate = settings.outgroupRate;
  state.MembersPerPeriod = settings.members;
  state.OutgroupSize =
      static_cast<std::uint8_t>(OutgroupSizeOf(settings.outgroupRate, settings.members));
  state.PeriodsPerRun = settings.periods;
  state.Cumulative = CumulativeOf(settings.distribution);
  state.NoticeChance = ByExtremeness(settings.noticeExtreme, settings.noticeMiddle);
  state.LossChance = settings.loss;
  state.RecallChance = ByExtremeness(settings.recallExtreme, settings.recallMiddle);
}

}  // namespace ct::perception
