/*
 * Estimates a job's length in periods from the chance of leaving and the period limit.
 */
#include "organisation/job_set/clarvel_job_set.h"

#include "organisation/model/job_length.h"

namespace ct::organisation {

double ClarvelJobSet::ExpectedPeriods(const Settings& settings) {
  return MeanJobLength(settings.leaveChance, settings.maxPeriods);
}

}  // namespace ct::organisation
