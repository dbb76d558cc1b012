#include "cli/clarvel/clarvel_job.h"

#include "common/random_source.h"
#include "organisation/period_cycle.h"
#include "organisation/staffing.h"

namespace ct::cli::clarvel {

using namespace ct::organisation;

ClarvelJobResult RunClarvelJob(const ClarvelSettings& settings, std::uint64_t seed,
                               Organisation& org, std::vector<ClarvelPeriodRecord>* trajectory) {
  ct::RandomSource source(seed);
  // The window's job start, with the bonus in points rather than a radio item.
  SelectShape(org, settings.shapeItem);
  org.Bias = settings.bias;
  org.LeaveChance = settings.turnover;
  StaffOrganization(org, source);
  org.PeriodNo = 0;
  org.Finished = false;

  while (!org.Finished) {
    SimulatePeriod(org, source);
    if (trajectory != nullptr) {
      trajectory->push_back(
          ClarvelPeriodRecord{org.PeriodNo, org.FemaleCount, org.MeanScore, org.ReplacedCount});
    }
  }
  return ClarvelJobResult{org.PeriodNo, org.FemaleCount, org.MeanScore};
}

}  // namespace ct::cli::clarvel
