// Clarvel's records of a partial result as written, and what a job is expected to take.
#include "organisation/job_set/clarvel_job_set.h"

#include "organisation/model/job_length.h"

namespace ct::organisation {

using nlohmann::json;

double ClarvelJobSet::ExpectedPeriods(const Settings& settings) {
  return MeanJobLength(settings.leaveChance, settings.maxPeriods);
}

// A job stopped at the period limit is marked; a finished one, the usual, carries no mark.
json ClarvelJobSet::ResultToJson(const JobResult& result) {
  json women = json::array();
  json meanScore = json::array();
  for (int level = 1; level <= kLevels; ++level) {
    women.push_back(result.women[level]);
    meanScore.push_back(result.meanScore[level]);
  }
  json record = {{"periods", result.periods},
                 {"women", std::move(women)},
                 {"mean_score", std::move(meanScore)}};
  if (!result.finished) record["unfinished"] = true;
  return record;
}

json ClarvelJobSet::JobToJson(int job, const JobResult& result) {
  json record = ResultToJson(result);
  record["job"] = job;
  return record;
}

}  // namespace ct::organisation
