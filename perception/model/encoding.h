// The first half of a period: a fresh population of 20 is drawn, the observer notices
// members (the extreme categories more readily), loses a few of them, and stores the rest
// as exemplars in the run's memory. The random draws come in a fixed order: the outgroup
// member numbers, 20 category draws, 20 noticing draws, one loss draw per noticed member.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "common/uniform_source.h"
#include "perception/model/job_state.h"
#include "perception/model/member_set.h"
#include "perception/model/population_distributions.h"

namespace ct::perception {

inline constexpr double kNoticeExtremeProbability = 0.9;
inline constexpr double kNoticeMiddleProbability = 0.5;
inline constexpr double kLossProbability = 0.1;

inline constexpr bool IsExtremeCategory(int category) {
  return category == 1 || category == kCategories;
}

// A probability for each category 1..7: the extreme one for 1 and 7, the middle one else.
inline constexpr std::array<double, kCategories + 1> ByExtremeness(double extreme, double middle) {
  std::array<double, kCategories + 1> byCategory{};
  for (int category = 1; category <= kCategories; ++category) {
    byCategory[static_cast<std::size_t>(category)] = IsExtremeCategory(category) ? extreme : middle;
  }
  return byCategory;
}

inline constexpr std::array<double, kCategories + 1> kNoticeProbability =
    ByExtremeness(kNoticeExtremeProbability, kNoticeMiddleProbability);

// Draws OutgroupSize distinct outgroup members (a number drawn again is drawn anew and not
// counted), then one category per member from the job's population distribution.
template <ct::UniformSource Source>
void SamplePopulation(JobState& state, Source& source) {
  MemberSet outgroup;
  int outgroupCount = 0;
  while (outgroupCount < state.OutgroupSize) {
    const int member = static_cast<int>(source.below(kMembersPerPeriod)) + 1;
    if (!outgroup.contains(member)) {
      outgroup.insert(member);
      ++outgroupCount;
    }
  }

  const CategoryDistribution& cumulative = CumulativeDistribution(state.Distribution);
  for (int member = 1; member <= kMembersPerPeriod; ++member) {
    const double u = source.uniform();
    TMember& drawn = state.Population[static_cast<std::size_t>(member)];
    drawn.Group = static_cast<std::uint8_t>(outgroup.contains(member) ? kOutgroup : kIngroup);
    drawn.Category = static_cast<std::uint8_t>(CategoryForDraw(cumulative, u));
    drawn.Weight = 1.0;
  }
}

// One noticing draw per member, noticed or not; the group plays no part.
template <ct::UniformSource Source>
void SelectNoticed(JobState& state, Source& source) {
  state.Noticed.clear();
  for (int member = 1; member <= kMembersPerPeriod; ++member) {
    const double p =
        kNoticeProbability[state.Population[static_cast<std::size_t>(member)].Category];
    state.Noticed.assign(member, source.uniform() <= p);
  }
}

// One loss draw per noticed member, in ascending member order; the others cost nothing.
template <ct::UniformSource Source>
void Forget(JobState& state, Source& source) {
  const MemberSet noticed = state.Noticed;
  noticed.forEachAscending([&state, &source](int member) {
    const bool lost = source.uniform() <= kLossProbability;
    state.Noticed.assign(member, !lost);
  });
}

// Appends the noticed members to the memory as snapshots, in ascending member order.
inline void StoreNoticed(JobState& state) {
  state.Noticed.forEachAscending([&state](int member) {
    assert(state.MemoryCount < kMemoryCapacity);
    ++state.MemoryCount;
    state.Memory[state.MemoryCount] = state.Population[static_cast<std::size_t>(member)];
  });
}

}  // namespace ct::perception
