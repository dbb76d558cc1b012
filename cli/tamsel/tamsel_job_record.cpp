/*
 * Turns a job's result tables into a JSON record and reads them back. Both directions walk the
 * cells in one order, with group and period counted from 1, and the record itself doesn't state
 * that order, so the two loops must change together. The job number is written but not read back
 * here.
 */
#include "cli/tamsel/tamsel_job_record.h"

#include <stdexcept>

namespace ct::cli::tamsel {

using ct::perception::kGroups;
using ct::perception::kPeriodsPerRun;
using nlohmann::json;

namespace {

template <class Cell>
json CellsToJson(const GroupPeriodTable<Cell>& table) {
  json cells = json::array();
  for (std::size_t group = 1; group <= kGroups; ++group) {
    for (std::size_t period = 1; period <= kPeriodsPerRun; ++period)
      cells.push_back(table[group][period]);
  }
  return cells;
}

template <class Cell>
void CellsFromJson(const json& cells, GroupPeriodTable<Cell>& table) {
  // A flat list carries no group or period, so a missing or extra cell would silently shift those
  // after it.
  if (!cells.is_array() || cells.size() != kGroups * kPeriodsPerRun)
    throw std::invalid_argument("job record of the wrong shape");
  std::size_t index = 0;
  for (std::size_t group = 1; group <= kGroups; ++group) {
    for (std::size_t period = 1; period <= kPeriodsPerRun; ++period)
      table[group][period] = cells.at(index++).get<Cell>();
  }
}

}  // namespace

json JobToJson(int job, const TamselJobResult& result) {
  return {{"job", job},
          {"M", CellsToJson(result.M)},
          {"Pd", CellsToJson(result.Pd)},
          {"Var", CellsToJson(result.Var)},
          {"valid_runs", CellsToJson(result.ValidRuns)}};
}

TamselJobResult JobFromJson(const json& record) {
  TamselJobResult result;
  // A missing key throws in at(), so no partly filled result is returned.
  CellsFromJson(record.at("M"), result.M);
  CellsFromJson(record.at("Pd"), result.Pd);
  CellsFromJson(record.at("Var"), result.Var);
  CellsFromJson(record.at("valid_runs"), result.ValidRuns);
  return result;
}

}  // namespace ct::cli::tamsel
