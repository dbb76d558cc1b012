// Tamsel2's records of a partial result as written, and what a job is expected to take.
#include "perception/job_set/tamsel_job_set.h"

namespace ct::perception::batch {

namespace {

using nlohmann::json;

// Flattens a table into one array, group 1's periods first and then group 2's, leaving out index 0
// of both dimensions. With five periods, group 2's period 3 is item 7, counted from 0.
// CellsFromJson walks the same order, so the two must change together.
template <class Cell>
json CellsToJson(const GroupPeriodTable<Cell>& table) {
  json cells = json::array();
  for (std::size_t group = 1; group <= kGroups; ++group) {
    for (std::size_t period = 1; period <= kPeriodsPerRun; ++period)
      cells.push_back(table[group][period]);
  }
  return cells;
}

}  // namespace

// The cast comes first so that the product is taken in double, not in integers.
double TamselJobSet::ExpectedPeriods(const Settings& settings) {
  return static_cast<double>(settings.runs) * kPeriodsPerRun;
}

json TamselJobSet::ResultToJson(const JobResult& result) {
  return {{"M", CellsToJson(result.M)},
          {"Pd", CellsToJson(result.Pd)},
          {"Var", CellsToJson(result.Var)},
          {"valid_runs", CellsToJson(result.ValidRuns)}};
}

json TamselJobSet::JobToJson(int job, const JobResult& result) {
  json record = ResultToJson(result);
  record["job"] = job;
  return record;
}

}  // namespace ct::perception::batch
