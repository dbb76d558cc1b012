#include "cli/clarvel/clarvel_job.h"

#include "common/random_source.h"
#include "organisation/model/clarvel_job.h"

namespace ct::cli::clarvel {

using namespace ct::organisation;

ClarvelJobResult RunClarvelJob(const ClarvelSettings& settings, std::uint64_t seed,
                               Organisation& org, std::vector<ClarvelPeriodRecord>* trajectory) {
  ct::RandomSource source(seed);
  if (trajectory != nullptr) {
    ct::organisation::RunClarvelJob(org, settings, source, [trajectory](const Organisation& now) {
      trajectory->push_back(
          ClarvelPeriodRecord{now.PeriodNo, now.FemaleCount, now.MeanScore, now.ReplacedCount});
    });
  } else {
    ct::organisation::RunClarvelJob(org, settings, source);
  }
  return ClarvelJobResult{org.PeriodNo, org.FemaleCount, org.MeanScore};
}

}  // namespace ct::cli::clarvel
