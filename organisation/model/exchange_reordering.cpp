// The literal exchange sort of a level: the reference that the fast reordering must match.
#include <utility>

#include "organisation/model/reordering.h"

namespace ct::organisation {

void reorderingByExchange(Organisation& org, int level) {
  const SlotRange range = LevelSlots(org, level);
  auto& staff = org.Staff;
  for (int i = range.first; i < range.last; ++i) {
    if (!staff[i].Occupied) continue;
    for (int j = i + 1; j <= range.last; ++j) {
      if (staff[j].Occupied && staff[j].Score > staff[i].Score) std::swap(staff[i], staff[j]);
    }
  }
}

}  // namespace ct::organisation
