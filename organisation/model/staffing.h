// The first staff of a job: all 1424 slots filled, alternating men and women, level by
// level, and the start of a job that puts it in place.
#pragma once

#include "common/uniform_source.h"
#include "organisation/model/normal.h"
#include "organisation/model/organisation.h"
#include "organisation/model/reordering.h"
#include "organisation/model/settings.h"

namespace ct::organisation {

// Staffs every slot in slot order (level 8 first), a man first on each level, and sorts
// each level by score (with the reordering that Sort picks). The random source is drawn
// only through normal().
template <ReorderingPolicy Sort = FastReordering, UniformSource Source>
void StaffOrganization(Organisation& org, Source& source) {
  org.HireCount = 0;
  const double scoreMean = org.ScoreMean;
  const double scoreSd = org.ScoreSd;
  for (int level = kLevels; level >= 1; --level) {
    for (int k = 1; k <= org.LevelSize[level]; ++k) {
      ++org.HireCount;
      TEmployee& slot = org.Staff[org.HireCount];
      slot.EmployeeNo = org.HireCount;
      slot.Occupied = true;
      slot.Score = normal(source, scoreMean, scoreSd);
      slot.Level = static_cast<std::uint8_t>(level);
      slot.Female = k % 2 == 0;
      if (!slot.Female) slot.Score += org.Bias;
      org.Newcomer[org.HireCount] = true;
    }
  }
  for (int level = kLevels; level >= 1; --level)
    Sort::Apply(org, level);
}

// Everything a job start does to the model after the source has been reseeded.
template <ReorderingPolicy Sort = FastReordering, UniformSource Source>
void StartClarvelJob(Organisation& org, const OrganisationSettings& settings, Source& source) {
  ReadSettings(org, settings);
  StaffOrganization<Sort>(org, source);
  org.PeriodNo = 0;
  org.Finished = false;
}

}  // namespace ct::organisation
