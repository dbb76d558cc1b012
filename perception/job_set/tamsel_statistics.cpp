// The statistics a Tamsel2 run may stop at a precision of.
#include "common/experiment/statistic_names.h"
#include "perception/job_set/tamsel_job_set.h"

namespace ct::perception::batch {

std::optional<ct::experiment::Statistic<TamselJobSet::JobResult, TamselJobSet::Settings>>
TamselJobSet::FindStatistic(std::string_view name) {
  const auto read = ct::experiment::ReadStatisticName(name, {kGroups, kPeriodsPerRun});
  if (!read) return std::nullopt;
  const auto group = static_cast<std::size_t>(read->place[0]);
  const auto period = static_cast<std::size_t>(read->place[1]);
  // Choosing the table here, as a pointer to member, spares the returned function a comparison of
  // names for each job.
  const GroupPeriodTable<double> TamselJobResult::*table = nullptr;
  if (read->measure == "M") {
    table = &TamselJobResult::M;
  } else if (read->measure == "Pd") {
    table = &TamselJobResult::Pd;
  } else if (read->measure == "Var") {
    table = &TamselJobResult::Var;
  } else {
    // The valid runs end here too, like an unknown name: a job holds them, but they are not
    // offered as a statistic to stop on.
    return std::nullopt;
  }
  // The table and both indexes are captured by value, since the function is used after this call
  // has returned.
  return ct::experiment::Statistic<JobResult, Settings>{
      std::string(name),
      [table, group, period](const JobResult& job, const Settings&) -> std::optional<double> {
        return (job.*table)[group][period];
      }};
}

}  // namespace ct::perception::batch
