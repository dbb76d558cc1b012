// Tamsel2's records of a job read back, each cell checked for what a job can leave.
#include "perception/job_set/tamsel_job_set.h"

namespace ct::perception::batch {

namespace {

using ct::report::Record;

// The cells of a job's record: averages any finite number, valid runs up to the most runs.
double CellFromJson(const Record& cell, double) {
  return cell.Real();
}
std::int32_t CellFromJson(const Record& cell, std::int32_t) {
  return static_cast<std::int32_t>(cell.Whole(0, kRunsSetting.high));
}

template <class Cell>
void CellsFromJson(const Record& cells, GroupPeriodTable<Cell>& table) {
  cells.Length(kGroups * kPeriodsPerRun);
  std::size_t index = 0;
  for (std::size_t group = 1; group <= kGroups; ++group) {
    for (std::size_t period = 1; period <= kPeriodsPerRun; ++period)
      table[group][period] = CellFromJson(cells.Item(index++), Cell{});
  }
}

}  // namespace

TamselJobResult TamselJobSet::JobFromJson(const Record& record) {
  TamselJobResult result;
  CellsFromJson(record.Field("M"), result.M);
  CellsFromJson(record.Field("Pd"), result.Pd);
  CellsFromJson(record.Field("Var"), result.Var);
  CellsFromJson(record.Field("valid_runs"), result.ValidRuns);
  return result;
}

}  // namespace ct::perception::batch
