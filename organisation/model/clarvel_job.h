// A whole Clarvel job: staffing, then periods until every member of the first staff has
// been replaced. The command-line tool, the benchmarks and the tests run jobs through this
// one loop; the window steps the same periods one per timer tick instead.
#pragma once

#include "common/no_observer.h"
#include "common/uniform_source.h"
#include "organisation/model/organisation.h"
#include "organisation/model/period.h"
#include "organisation/model/reordering.h"
#include "organisation/model/settings.h"
#include "organisation/model/staffing.h"

namespace ct::organisation {

// periodDone(org) is called after each period with the organisation as the period left it.
template <ReorderingPolicy Sort = FastReordering, UniformSource Source, class Observer = NoObserver>
void RunClarvelJob(Organisation& org, const OrganisationSettings& settings, Source& source,
                   Observer&& periodDone = {}) {
  StartJob<Sort>(org, settings, source);
  while (!org.Finished) {
    SimulatePeriod<Sort>(org, source);
    periodDone(static_cast<const Organisation&>(org));
  }
}

}  // namespace ct::organisation
