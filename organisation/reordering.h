// Re-sorting one level by score, best first, with vacancies left where they stand.
#pragma once

#include "organisation/organisation.h"

namespace ct::organisation {

// The exchange sort that orders a level: for each occupied slot i, every later occupied
// slot holding a strictly higher score than the record now at i is exchanged with it.
// Only the level's own range is touched; equal scores are never exchanged directly.
void reordering(Organisation& org, int level);

}  // namespace ct::organisation
