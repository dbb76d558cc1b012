// Settings and the first staff of a job: level sizes and the men's bonus from the two
// radio groups, then all 1424 slots filled, alternating men and women, level by level.
#pragma once

#include "common/uniform_source.h"
#include "organisation/normal.h"
#include "organisation/organisation.h"
#include "organisation/reordering.h"

namespace ct::organisation {

// Copies the shape's head-counts into LevelSize; used at job start and whenever the
// user picks another shape, also during a job.
inline void SelectShape(Organisation& org, int orgFormItem) {
  org.LevelSize = kLevelSizeTable[orgFormItem];
}

// orgFormItem: 0 "Pyramid", 1 "Rectangle"; discriminationItem: 0 "1%", 1 "5%".
inline void ReadSettings(Organisation& org, int orgFormItem, int discriminationItem) {
  SelectShape(org, orgFormItem);
  org.Bias = kBiasTable[discriminationItem];
}

// Staffs every slot in slot order (level 8 first), a man first on each level, and sorts
// each level by score (with the reordering that Sort picks). The random source is drawn
// only through normal().
template <ReorderingPolicy Sort = FastReordering, UniformSource Source>
void StaffOrganization(Organisation& org, Source& source) {
  org.HireCount = 0;
  for (int level = kLevels; level >= 1; --level) {
    for (int k = 1; k <= org.LevelSize[level]; ++k) {
      ++org.HireCount;
      TEmployee& slot = org.Staff[org.HireCount];
      slot.EmployeeNo = org.HireCount;
      slot.Occupied = true;
      slot.Score = normal(source, 50.0, 10.0);
      slot.Level = static_cast<std::uint8_t>(level);
      slot.Female = k % 2 == 0;
      if (!slot.Female) slot.Score += org.Bias;
    }
  }
  for (int level = kLevels; level >= 1; --level)
    Sort::Apply(org, level);
}

// Everything a job start does to the model after the source has been reseeded.
template <ReorderingPolicy Sort = FastReordering, UniformSource Source>
void StartJob(Organisation& org, int orgFormItem, int discriminationItem, Source& source) {
  ReadSettings(org, orgFormItem, discriminationItem);
  StaffOrganization<Sort>(org, source);
  org.PeriodNo = 0;
  org.Finished = false;
}

}  // namespace ct::organisation
