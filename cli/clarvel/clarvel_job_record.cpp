/*
 * Converts one job's raw result to a JSON record and back; level n of the result's arrays sits at
 * index n - 1 of the record's arrays.
 */
#include "cli/clarvel/clarvel_job_record.h"

#include <stdexcept>

namespace ct::cli::clarvel {

using nlohmann::json;

json JobToJson(int job, const ClarvelJobResult& result) {
  json women = json::array();
  json meanScore = json::array();
  for (int level = 1; level <= kLevels; ++level) {
    women.push_back(result.women[level]);
    meanScore.push_back(result.meanScore[level]);
  }
  return {{"job", job},
          {"periods", result.periods},
          {"women", std::move(women)},
          {"mean_score", std::move(meanScore)}};
}

ClarvelJobResult JobFromJson(const json& record) {
  ClarvelJobResult result;
  result.periods = record.at("periods").get<int>();
  const json& women = record.at("women");
  const json& meanScore = record.at("mean_score");
  // Both lengths are checked before the loop, so an array longer than kLevels is refused rather
  // than cut off. A missing key has already thrown in at().
  if (result.periods < 1 || women.size() != kLevels || meanScore.size() != kLevels)
    throw std::invalid_argument("job record of the wrong shape");
  for (int level = 1; level <= kLevels; ++level) {
    result.women[level] = women.at(level - 1).get<int>();
    result.meanScore[level] = meanScore.at(level - 1).get<double>();
  }
  return result;
}

}  // namespace ct::cli::clarvel
