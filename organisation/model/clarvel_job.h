// A whole Clarvel job: staffing, then periods until every member of the first staff has
// been replaced. The command-line tool, the benchmarks and the tests run jobs through this
// one loop; the window steps the same periods one per timer tick instead.
#pragma once

#include <cstdint>
#include <limits>

#include "common/no_observer.h"
#include "common/uniform_source.h"
#include "organisation/model/organisation.h"
#include "organisation/model/period.h"
#include "organisation/model/reordering.h"
#include "organisation/model/settings.h"
#include "organisation/model/staffing.h"

namespace ct::organisation {

inline constexpr std::int32_t kNoPeriodLimit = std::numeric_limits<std::int32_t>::max();

// periodDone(org) is called after each period with the organisation as the period left it.
// A job stops after periodLimit periods even if some of the first staff are left (Finished
// stays false), so that a very low leave chance cannot keep the command-line tool busy for
// ever; the window and the benchmarks set no limit.
template <ReorderingPolicy Sort = FastReordering, UniformSource Source, class Observer = NoObserver>
void RunClarvelJob(Organisation& org, const OrganisationSettings& settings, Source& source,
                   Observer&& periodDone = {}, std::int32_t periodLimit = kNoPeriodLimit) {
  StartClarvelJob<Sort>(org, settings, source);
  while (!org.Finished && org.PeriodNo < periodLimit) {
    SimulatePeriod<Sort>(org, source);
    periodDone(static_cast<const Organisation&>(org));
  }
}

}  // namespace ct::organisation
