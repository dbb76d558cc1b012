// One period of the organisation: staff leave at random, vacancies are filled by
// promoting the best from below, the rest by hiring, then every level is measured.
// SimulatePeriod runs the steps in turn and tells an observer at the two moments a window
// shows something: the period counted, and the period measured.
#pragma once

#include <array>

#include "common/no_observer.h"

#include "common/uniform_source.h"
#include "organisation/model/normal.h"
#include "organisation/model/organisation.h"
#include "organisation/model/reordering.h"
#include "organisation/model/slot_list.h"

namespace ct::organisation {

inline void NextPeriod(Organisation& org) {
  ++org.PeriodNo;
}

// One draw per slot, in slot order: a leaver's slot falls vacant. The leaver's record stays
// in the slot, unread, until the slot is filled again.
template <UniformSource Source>
void Turnover(Organisation& org, Source& source) {
  const double leaveChance = org.LeaveChance;
  for (int slot = 1; slot <= kSlots; ++slot) {
    const bool leaves = source.uniform() < leaveChance;
    org.Staff[slot].Occupied = org.Staff[slot].Occupied & !leaves;  // &: no branch per slot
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
// the nearest lower level that has anybody left. Levels are sorted, so the k-th vacancy of
// a level, in slot order, takes the k-th occupied slot below the level; vacancies beyond
// the staff left below stay open.
inline void Promote(Organisation& org) {
  auto& staff = org.Staff;
  for (int level = kLevels; level >= 2; --level) {
    const SlotRange range = LevelSlots(org, level);
    const SlotList vacancies = VacantSlots(org, range);
    const SlotList best = OccupiedSlotsFrom(org, range.last + 1, vacancies.size());
    for (int k = 0; k < best.size(); ++k) {
      staff[vacancies[k]] = staff[best[k]];
      staff[vacancies[k]].Level = static_cast<std::uint8_t>(level);
      org.Newcomer[vacancies[k]] = true;
      ClearSlot(org, best[k]);
    }
  }
}

// What one hire draws: the point of the score, then the sex.
struct HireDraws {
  PolarPoint point;
  bool female;
};

// One hire into a vacant slot: a man's score, drawn with the job's mean and sd, carries the
// bonus. The hire takes the next employee number.
inline void Hire(Organisation& org, int slot, int level, HireDraws draws, double scoreMean,
                 double scoreSd) {
  const double score = NormalOf(draws.point, scoreMean, scoreSd);
  // Chosen by index, not by a branch, which would miss half the time.
  const double scoreBySex[2] = {score + org.Bias, score};
  ++org.HireCount;
  org.Staff[slot] = TEmployee{.Score = scoreBySex[draws.female],
                              .EmployeeNo = org.HireCount,
                              .Occupied = true,
                              .Female = draws.female,
                              .Level = static_cast<std::uint8_t>(level)};
  org.Newcomer[slot] = true;
}

// Hires into every vacancy of a level, in slot order. Per hire: the score's draws first, then
// one draw for the sex. All the level's draws come before its scores are computed, which is
// faster than scoring each hire as soon as it is drawn.
template <UniformSource Source>
void HireIntoVacancies(Organisation& org, int level, Source& source) {
  const SlotList vacancies = VacantSlots(org, LevelSlots(org, level));
  std::array<HireDraws, kSlots> draws;  // only the first vacancies.size() are used
  const double womanChance = org.WomanChance;
  for (int k = 0; k < vacancies.size(); ++k) {
    draws[k].point = DrawPolarPoint(source);
    draws[k].female = source.uniform() < womanChance;
  }
  const double scoreMean = org.ScoreMean;
  const double scoreSd = org.ScoreSd;
  for (int k = 0; k < vacancies.size(); ++k)
    Hire(org, vacancies[k], level, draws[k], scoreMean, scoreSd);
}

// Hires into every vacancy, numbering on from HireCount, and re-sorts every level. Sort picks
// the reordering (the fast one unless a benchmark or test asks for the exchange sort).
template <ReorderingPolicy Sort = FastReordering, UniformSource Source>
void Recruit(Organisation& org, Source& source) {
  for (int level = kLevels; level >= 1; --level) {
    HireIntoVacancies(org, level, source);
    Sort::Apply(org, level);
  }
}

// Counts women and averages scores by the level each record carries, and counts the hired.
// A level's records lie in one run of slots (in several only after a change of shape during
// a job); each run adds to its level's totals, so every level's scores are added one by one
// in slot order.
inline void Measure(Organisation& org) {
  org.FemaleCount.fill(0);
  org.MeanScore.fill(0.0);
  std::int32_t replaced = 0;
  for (int slot = 1; slot <= kSlots;) {
    const int level = org.Staff[slot].Level;
    double sum = org.MeanScore[level];
    std::int32_t women = org.FemaleCount[level];
    for (; slot <= kSlots && org.Staff[slot].Level == level; ++slot) {
      const TEmployee& record = org.Staff[slot];
      sum += record.Score;
      women += record.Female;
      replaced += record.EmployeeNo > kSlots;
    }
    org.MeanScore[level] = sum;
    org.FemaleCount[level] = women;
  }
  org.ReplacedCount = replaced;
  for (int level = 1; level <= kLevels; ++level)
    org.MeanScore[level] /= org.LevelSize[level];
  if (org.ReplacedCount == kSlots) org.Finished = true;
}

// The moments of a period an observer is told of, with the organisation as it stands then:
// the period number counted, before anybody leaves; the levels measured, the replaced count
// with them, at the period's end.
struct PeriodCounted {};
struct PeriodMeasured {};

template <ReorderingPolicy Sort = FastReordering, UniformSource Source, class Observer = NoObserver>
void SimulatePeriod(Organisation& org, Source& source, Observer&& observer = {}) {
  NextPeriod(org);
  observer(PeriodCounted{}, static_cast<const Organisation&>(org));
  Turnover(org, source);
  Promote(org);
  Recruit<Sort>(org, source);
  Measure(org);
  observer(PeriodMeasured{}, static_cast<const Organisation&>(org));
}

}  // namespace ct::organisation
