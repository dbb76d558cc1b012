// One period of the organisation: staff leave at random, vacancies are filled by
// promoting the best from below, the rest by hiring, then every level is measured.
// The window calls the steps one by one so that it can show the period number and the
// replaced count at the moments they change; SimulatePeriod runs them all.
#pragma once

#include "common/uniform_source.h"
#include "organisation/model/normal.h"
#include "organisation/model/organisation.h"
#include "organisation/model/reordering.h"

namespace ct::organisation {

inline void NextPeriod(Organisation& org) {
  ++org.PeriodNo;
}

// One draw per slot, in slot order; a leaver's record stays in the slot, unread,
// until the slot is filled again.
template <UniformSource Source>
void Turnover(Organisation& org, Source& source) {
  const double leaveChance = org.LeaveChance;
  for (int slot = 1; slot <= kSlots; ++slot) {
    // Written without a branch: a leaver is as likely as not to defeat prediction.
    TEmployee& record = org.Staff[slot];
    record.Occupied = record.Occupied & !(source.uniform() < leaveChance);
  }
}

inline void ClearSlot(Organisation& org, int slot) {
  TEmployee& record = org.Staff[slot];
  record.EmployeeNo = 0;
  record.Occupied = false;
  record.Score = 0.0;
  record.Level = 0;
}

// Fills the vacancies of levels 8 down to 2, each with the best employee still present on
// the nearest lower level that has anybody left (levels are sorted, so the first occupied
// slot below is the best). The scan never moves back within a level.
inline void Promote(Organisation& org) {
  auto& staff = org.Staff;
  for (int level = kLevels; level >= 2; --level) {
    const SlotRange range = LevelSlots(org, level);
    int p = range.last;
    for (int s = range.first; s <= range.last; ++s) {
      if (staff[s].Occupied) continue;
      do {
        ++p;
      } while (p <= kSlots && !staff[p].Occupied);
      if (p > kSlots) continue;  // nobody left below: this and later vacancies stay
      staff[s] = staff[p];
      staff[s].Level = static_cast<std::uint8_t>(level);
      ClearSlot(org, p);
    }
  }
}

// Hires into every vacancy, numbering on from HireCount, and re-sorts every level.
// Per hire: the score's draws first, then one draw for the sex. Sort picks the
// reordering (the fast one unless a benchmark or test asks for the exchange sort).
template <ReorderingPolicy Sort = FastReordering, UniformSource Source>
void Recruit(Organisation& org, Source& source) {
  for (int level = kLevels; level >= 1; --level) {
    const SlotRange range = LevelSlots(org, level);
    for (int s = range.first; s <= range.last; ++s) {
      TEmployee& slot = org.Staff[s];
      if (slot.Occupied) continue;
      ++org.HireCount;
      slot.EmployeeNo = org.HireCount;
      slot.Occupied = true;
      slot.Score = normal(source, 50.0, 10.0);
      slot.Level = static_cast<std::uint8_t>(level);
      slot.Female = source.uniform() < 0.5;
      if (!slot.Female) slot.Score += org.Bias;
    }
    Sort::Apply(org, level);
  }
}

// Counts women and averages scores by the level each record carries (which differs from
// the slot's level only after a shape change during a job), and counts the hired.
inline void Measure(Organisation& org) {
  org.FemaleCount.fill(0);
  org.MeanScore.fill(0.0);
  std::int32_t replaced = 0;
  // The running sum and count of the level being read are kept in locals, and written back
  // when the level changes. Levels lie in runs of slots, so this rarely happens, and every
  // level's scores are still added one by one in slot order, so the sums are unchanged.
  int level = org.Staff[1].Level;
  double sum = 0.0;
  std::int32_t women = 0;
  for (int slot = 1; slot <= kSlots; ++slot) {
    const TEmployee& record = org.Staff[slot];
    if (record.Level != level) {
      org.MeanScore[level] = sum;
      org.FemaleCount[level] = women;
      level = record.Level;
      sum = org.MeanScore[level];
      women = org.FemaleCount[level];
    }
    women += record.Female;
    sum += record.Score;
    replaced += record.EmployeeNo > kSlots;
  }
  org.MeanScore[level] = sum;
  org.FemaleCount[level] = women;
  org.ReplacedCount = replaced;
  for (int level = 1; level <= kLevels; ++level)
    org.MeanScore[level] /= org.LevelSize[level];
  if (org.ReplacedCount == kSlots) org.Finished = true;
}

template <ReorderingPolicy Sort = FastReordering, UniformSource Source>
void SimulatePeriod(Organisation& org, Source& source) {
  NextPeriod(org);
  Turnover(org, source);
  Promote(org);
  Recruit<Sort>(org, source);
  Measure(org);
}

}  // namespace ct::organisation
