// The state of one perception job: the settings, the current period's population and
// noticed members, the memory of the current run, the perceived distributions and the
// measures. One record per job; every step receives it. All tables have fixed sizes and
// count from 1 (index 0 is unused), so a job allocates nothing while it runs. Tamsel2's job
// adds its run counter and totals to it (perception/model/tamsel2_job_state.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "perception/model/member.h"
#include "perception/model/member_set.h"
#include "perception/model/population_distributions.h"

namespace ct::perception {

inline constexpr int kMembersPerPeriod = 20;
inline constexpr int kGroups = 2;
inline constexpr int kPeriodsPerRun = 5;
inline constexpr int kMemoryCapacity = 500;

inline constexpr int kIngroup = 1;
inline constexpr int kOutgroup = 2;

// A table indexed by group 1..2 and period 1..5, as the measures, flags and totals are.
template <class Cell>
using GroupPeriodTable = std::array<std::array<Cell, kPeriodsPerRun + 1>, kGroups + 1>;

// A table indexed by group 1..2 and category 1..7, as the perceived distributions are.
using GroupCategoryTable = std::array<std::array<double, kCategories + 1>, kGroups + 1>;

struct JobState {
  // Period counter of the current run: 0 before its first period, then 1 to 5.
  std::int32_t PeriodNo = 0;

  // Settings, fixed for the whole job.
  double OutgroupRate = 0.0;
  std::uint8_t OutgroupSize = 0;
  PopulationDistribution Distribution = PopulationDistribution::Bell;

  // The current period's members and those of them noticed and not lost.
  std::array<TMember, kMembersPerPeriod + 1> Population{};
  MemberSet Noticed;

  // Exemplars stored during the current run, in the order of storing; entries
  // 1..MemoryCount are valid. A run stores at most 5 x 20, so 8 bits suffice.
  std::array<TMember, kMemoryCapacity + 1> Memory{};
  std::uint8_t MemoryCount = 0;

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
