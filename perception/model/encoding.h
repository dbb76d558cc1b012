// The first half of a period: a fresh population (20 members in the standard settings) is
// drawn, the observer notices members (the extreme categories more readily), loses a few of
// them, and stores the rest as exemplars in the run's memory. The random draws come in a fixed
// order: the outgroup member numbers, a category draw per member, a noticing draw per member,
// one loss draw per noticed member. The chances are the job's, from its settings.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "common/uniform_source.h"
#include "perception/model/job_state.h"
#include "perception/model/member_set.h"
#include "perception/model/population_distributions.h"

namespace ct::perception {

// Draws OutgroupSize distinct outgroup members (a number drawn again is drawn anew and not
// counted), then one category per member from the job's population distribution.
// Calls step(members) with the job's members per period, the standard count as a constant:
// the compiler then unrolls the steps' loops over the members and folds the bound of the
// outgroup's draws, as it did when the count was fixed.
template <class Step>
void WithMembers(const JobState& state, Step&& step) {
  if (state.MembersPerPeriod == kMembersPerPeriod) {
    step(std::integral_constant<int, kMembersPerPeriod>{});
  } else {
    step(static_cast<int>(state.MembersPerPeriod));
  }
}

template <ct::UniformSource Source, class Members>
void SamplePopulationOf(JobState& state, Source& source, Members members) {
  MemberSet outgroup;
  int outgroupCount = 0;
  while (outgroupCount < state.OutgroupSize) {
    const int member = static_cast<int>(source.below(static_cast<std::uint32_t>(members))) + 1;
    if (!outgroup.contains(member)) {
      outgroup.insert(member);
      ++outgroupCount;
    }
  }

  const CategoryDistribution& cumulative = state.Cumulative;
  for (int member = 1; member <= members; ++member) {
    const double u = source.uniform();
    TMember& drawn = state.Population[static_cast<std::size_t>(member)];
    drawn.Group = static_cast<std::uint8_t>(outgroup.contains(member) ? kOutgroup : kIngroup);
    drawn.Category = static_cast<std::uint8_t>(CategoryForDraw(cumulative, u));
    drawn.Weight = 1.0;
  }
}

template <ct::UniformSource Source>
void SamplePopulation(JobState& state, Source& source) {
  WithMembers(state, [&](auto members) { SamplePopulationOf(state, source, members); });
}

// One noticing draw per member, noticed or not; the group plays no part.
template <ct::UniformSource Source>
void SelectNoticed(JobState& state, Source& source) {
  state.Noticed.clear();
  WithMembers(state, [&](auto members) {
    for (int member = 1; member <= members; ++member) {
      const double p =
          state.NoticeChance[state.Population[static_cast<std::size_t>(member)].Category];
      state.Noticed.assign(member, source.uniform() <= p);
    }
  });
}

// One loss draw per noticed member, in ascending member order; the others cost nothing.
template <ct::UniformSource Source>
void Forget(JobState& state, Source& source) {
  const MemberSet noticed = state.Noticed;
  const double lossChance = state.LossChance;
  noticed.forEachAscending([&state, &source, lossChance](int member) {
    const bool lost = source.uniform() <= lossChance;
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
