// Re-sorting one level by score, best first, with vacancies left where they stand.
#pragma once

#include "organisation/model/organisation.h"

namespace ct::organisation {

// The exchange sort that orders a level, step for step: for each occupied slot i, every
// later occupied slot holding a strictly higher score than the record now at i is
// exchanged with it. Only the level's own range is touched; equal scores are never
// exchanged directly. Quadratic in the level's size.
void reorderingByExchange(Organisation& org, int level);

// The same result as reorderingByExchange for every level, in close to linear time when
// the level's scores are all distinct: the level's newcomers are sorted and merged into
// the records that still stand in order, and the result written back into the occupied
// slots. Levels with two equal scores go through the exchange sort itself, since their
// order depends on it. Afterwards no slot of the level counts as a newcomer.
void reordering(Organisation& org, int level);

// Which sort a job uses, chosen when the job's code is compiled: the steps that sort take
// the policy as a template parameter defaulting to the fast one.
template <class Policy>
concept ReorderingPolicy = requires(Organisation& org, int level) {
  Policy::Apply(org, level);
};

struct FastReordering {
  static void Apply(Organisation& org, int level) { reordering(org, level); }
};

struct ExchangeReordering {
  static void Apply(Organisation& org, int level) { reorderingByExchange(org, level); }
};

}  // namespace ct::organisation
