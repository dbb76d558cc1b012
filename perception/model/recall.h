// The second half of a period: exemplars are recalled from the whole memory of the run
// (the extreme categories more readily), each group's recalled exemplars form its perceived
// distribution, and the distribution is summed up in three measures for the period: the
// mean M, the differentiation Pd and the variance Var. A group that recalls nothing gets
// its Missing flag for the period.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

#include "common/uniform_source.h"
#include "perception/model/encoding.h"
#include "perception/model/job_state.h"

namespace ct::perception {

// One recall draw per memory entry, recalled or not; an empty memory costs no draw.
template <ct::UniformSource Source>
void Recall(JobState& state, Source& source) {
  assert(state.PeriodNo >= 1 && state.PeriodNo <= state.PeriodsPerRun);
  GroupCategoryTable recalledWeight{};
  const CategoryChances& recallChance = state.RecallChance;
  for (std::size_t entry = 1; entry <= state.MemoryCount; ++entry) {
    const TMember& exemplar = state.Memory[entry];
    const bool recalled = source.uniform() < recallChance[exemplar.Category];
    // Adding 0.0 for a missed entry leaves the sum as it is and spares a branch.
    recalledWeight[exemplar.Group][exemplar.Category] += recalled ? exemplar.Weight : 0.0;
  }

  const auto period = static_cast<std::size_t>(state.PeriodNo);
  for (std::size_t group = 1; group <= kGroups; ++group) {
    double total = 0.0;
    for (std::size_t category = 1; category <= kCategories; ++category) {
      total += recalledWeight[group][category];
    }
    auto& perceived = state.Perceived[group];
    if (total > 0.0) {
      for (std::size_t category = 1; category <= kCategories; ++category) {
        perceived[category] = recalledWeight[group][category] / total;
      }
    } else {
      perceived = {};
      state.Missing[group][period] = true;
    }
  }
}

// Measures of both groups for the current period, computed whether or not a group is
// missing (an all-zero distribution gives M 0, Pd 1, Var 0).
inline void ComputeMeasures(JobState& state) {
  assert(state.PeriodNo >= 1 && state.PeriodNo <= state.PeriodsPerRun);
  const auto period = static_cast<std::size_t>(state.PeriodNo);
  for (std::size_t group = 1; group <= kGroups; ++group) {
    const auto& share = state.Perceived[group];
    double mean = 0.0;
    double sumOfSquares = 0.0;
    for (std::size_t category = 1; category <= kCategories; ++category) {
      mean += static_cast<double>(category) * share[category];
      sumOfSquares += share[category] * share[category];
    }
    // The variance is taken about the mean as stored for the period.
    double variance = 0.0;
    for (std::size_t category = 1; category <= kCategories; ++category) {
      const double deviation = static_cast<double>(category) - mean;
      variance += share[category] * (deviation * deviation);
    }
    state.MeasureM[group][period] = mean;
    state.MeasurePd[group][period] = 1.0 - sumOfSquares;
    state.MeasureVar[group][period] = variance;
  }
}

}  // namespace ct::perception
