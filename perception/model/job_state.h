// The state of one perception job: the settings, the current period's population and
// noticed members, the memory of the current run, the perceived distributions and the
// measures. One record per job; every step receives it. All tables have fixed sizes and
// count from 1 (index 0 is unused), so a job allocates nothing while it runs: the settings
// choose how much of each is used. Tamsel2's job adds its run counter and totals to it
// (perception/model/tamsel2_job_state.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "perception/model/member.h"
#include "perception/model/member_set.h"
#include "perception/model/population_distributions.h"

namespace ct::perception {

// The standard members per period, periods per run and memory capacity, each also the most
// its table holds but the periods', which hold up to kMostPeriodsPerRun; a run stores at most
// members x periods exemplars, so even the largest run fits the memory.
inline constexpr int kMembersPerPeriod = 20;
inline constexpr int kGroups = 2;
inline constexpr int kPeriodsPerRun = 5;
inline constexpr int kMostPeriodsPerRun = 25;
inline constexpr int kMemoryCapacity = 500;
static_assert(kMembersPerPeriod * kMostPeriodsPerRun <= kMemoryCapacity);

// The standard chances of noticing a member (in an extreme category, or in a middle one), of
// losing a noticed member before storage, and of recalling a stored exemplar.
inline constexpr double kNoticeExtremeProbability = 0.9;
inline constexpr double kNoticeMiddleProbability = 0.5;
inline constexpr double kLossProbability = 0.1;
inline constexpr double kRecallExtremeProbability = 0.95;
inline constexpr double kRecallMiddleProbability = 0.75;

inline constexpr bool IsExtremeCategory(int category) {
  return category == 1 || category == kCategories;
}

// A chance for each category 1..7: the extreme one for 1 and 7, the middle one else.
using CategoryChances = std::array<double, kCategories + 1>;
inline constexpr CategoryChances ByExtremeness(double extreme, double middle) {
  CategoryChances byCategory{};
  for (int category = 1; category <= kCategories; ++category) {
    byCategory[static_cast<std::size_t>(category)] = IsExtremeCategory(category) ? extreme : middle;
  }
  return byCategory;
}
inline constexpr CategoryChances kNoticeProbability =
    ByExtremeness(kNoticeExtremeProbability, kNoticeMiddleProbability);
inline constexpr CategoryChances kRecallProbability =
    ByExtremeness(kRecallExtremeProbability, kRecallMiddleProbability);

inline constexpr int kIngroup = 1;
inline constexpr int kOutgroup = 2;

// A table indexed by group 1..2 and period 1..kMostPeriodsPerRun, as the measures, flags and
// totals are; a run of the standard settings uses periods 1..5.
template <class Cell>
using GroupPeriodTable = std::array<std::array<Cell, kMostPeriodsPerRun + 1>, kGroups + 1>;

// A table indexed by group 1..2 and category 1..7, as the perceived distributions are.
using GroupCategoryTable = std::array<std::array<double, kCategories + 1>, kGroups + 1>;

struct JobState {
  // Period counter of the current run: 0 before its first period, then 1 to 5.
  std::int32_t PeriodNo = 0;

  // Settings, fixed for the whole job (settings.h puts them in force); they start at the
  // standard values.
  double OutgroupRate = 0.0;
  std::uint8_t OutgroupSize = 0;
  std::int32_t MembersPerPeriod = kMembersPerPeriod;
  std::int32_t PeriodsPerRun = kPeriodsPerRun;
  // The running sums of the population distribution's shares, category by category.
  CategoryDistribution Cumulative = CumulativeDistribution(PopulationDistribution::Bell);
  CategoryChances NoticeChance = kNoticeProbability;
  double LossChance = kLossProbability;
  CategoryChances RecallChance = kRecallProbability;

  // The current period's members and those of them noticed and not lost.
  std::array<TMember, kMembersPerPeriod + 1> Population{};
  MemberSet Noticed;

  // Exemplars stored during the current run, in the order of storing; entries
  // 1..MemoryCount are valid. A run stores at most members x periods.
  std::array<TMember, kMemoryCapacity + 1> Memory{};
  std::uint16_t MemoryCount = 0;

  // Perceived share of each category within each group, for the current period.
  GroupCategoryTable Perceived{};

  // Measures of the perceived distributions, by group and period.
  GroupPeriodTable<double> MeasureM{};
  GroupPeriodTable<double> MeasurePd{};
  GroupPeriodTable<double> MeasureVar{};

  // Set where a group recalled nothing in that period; its measures are then left out.
  GroupPeriodTable<bool> Missing{};
};

}  // namespace ct::perception
