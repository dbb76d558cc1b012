// The statistics a Clarvel run may stop at a precision of.
#include "common/experiment/statistic_names.h"
#include "organisation/job_set/clarvel_job_set.h"
#include "organisation/job_set/clarvel_summary.h"

namespace ct::organisation {

std::optional<ct::experiment::Statistic<ClarvelJobSet::JobResult, ClarvelJobSet::Settings>>
ClarvelJobSet::FindStatistic(std::string_view name) {
  const auto read = ct::experiment::ReadStatisticName(name, {kLevels});
  if (!read) return std::nullopt;
  const int level = read->place[0];
  ct::experiment::Statistic<JobResult, Settings> statistic{std::string(name), {}};
  // The statistics are of the finished jobs alone, as the reports' are.
  if (read->measure == "women_share") {
    statistic.value = [level](const JobResult& job,
                              const Settings& settings) -> std::optional<double> {
      if (!job.finished) return std::nullopt;
      return WomenShare(job, settings.shape, level);
    };
  } else if (read->measure == "mean_score") {
    statistic.value = [level](const JobResult& job, const Settings&) -> std::optional<double> {
      if (!job.finished) return std::nullopt;
      return job.meanScore[level];
    };
  } else {
    return std::nullopt;
  }
  return statistic;
}

}  // namespace ct::organisation
