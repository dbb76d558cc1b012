// Every job's values as one tidy table, made from the model's schemas: one row per job (and
// its twin, with the comparison) and place, with the combination and each of its settings (a
// number as a number, a value's name beside it where it has one), the job and whether it
// ended, the place's axes and its extra (a level and its size), then each raw value of the
// job's record at that place and once per job, and each statistic that is no raw value (a
// level's women beside their share). The tools' per-job CSV, Python's and R's data frames are
// this table, column for column; a front end takes it a row at a time (ForEachJobRow), so a
// large job set need never stand in memory as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/report/combination_summary.h"
#include "common/report/job_records.h"
#include "common/report/job_set_results.h"
#include "common/report/measures.h"
#include "common/settings_schema.h"

namespace ct::experiment {

// A column: whole numbers, reals, or texts (a setting's names: few distinct values).
enum class ColumnKind { Whole, Real, Text };

struct JobColumn {
  std::string name;
  ColumnKind kind = ColumnKind::Real;
};

// A cell of a row: its number, or its text where the column holds texts (empty for a value
// without a name).
struct JobCell {
  double number = 0.0;
  std::string_view text;
};

namespace job_table {

// The columns of one setting: a number as a number, with its name beside it where the
// setting names its values (a rate 0.1 and "10%"); a setting of names alone by its name.
template <class Table>
void SettingColumns(const Table& table, std::vector<JobColumn>& columns) {
  const std::string field(table.field);
  using Value = typename Table::ValueType;
  if constexpr (std::is_integral_v<Value>) {
    columns.push_back({field, ColumnKind::Whole});
  } else if constexpr (std::is_floating_point_v<Value>) {
    columns.push_back({field, ColumnKind::Real});
    if (!table.names.empty()) columns.push_back({field + "_name", ColumnKind::Text});
  } else {
    columns.push_back({field, ColumnKind::Text});
  }
}

template <class Table, class Value>
void SettingCells(const Table& table, const Value& value, std::vector<JobCell>& cells) {
  const auto nameOf = [&](const auto& v) -> std::string_view {
    if constexpr (requires { table.names; }) {
      for (const auto& named : table.names) {
        if (named.value == v) return named.name;
      }
    }
    return {};
  };
  if constexpr (std::is_integral_v<Value>) {
    cells.push_back({static_cast<double>(value), {}});
  } else if constexpr (std::is_floating_point_v<Value>) {
    cells.push_back({value, {}});
    if (!table.names.empty()) cells.push_back({0.0, nameOf(value)});
  } else {
    cells.push_back({0.0, nameOf(value)});
  }
}

// A statistic whose name is also a raw value's is that value: it stands once.
template <class Model>
bool IsRecordField(std::string_view name) {
  for (const auto& field : Model::kRecords) {
    if (field.name == name) return true;
  }
  return false;
}

}  // namespace job_table

// The table's columns, in order; a front end puts the job set's seed before them (a seed may
// exceed what a double holds exactly).
template <class Model>
std::vector<JobColumn> JobTableColumns(bool compared) {
  (void)compared;
  std::vector<JobColumn> columns{{"combination", ColumnKind::Whole}};
  ForEachField(Model::kSchema,
               [&](const auto& row) { job_table::SettingColumns(*row.table, columns); });
  columns.push_back({"job", ColumnKind::Whole});
  if constexpr (ct::report::RunsTwins<Model>) {
    if (compared) columns.push_back({"twin", ColumnKind::Whole});
  }
  columns.push_back({"finished", ColumnKind::Whole});
  const auto& places = Model::kMeasures.places;
  for (std::size_t a = 0; a < places.rank; ++a)
    columns.push_back({std::string(places.axes[a].name), ColumnKind::Whole});
  if (!places.extra.name.empty())
    columns.push_back({std::string(places.extra.name), ColumnKind::Whole});
  for (const bool perPlace : {true, false}) {
    for (const auto& field : Model::kRecords) {
      if (field.kind == ct::report::FieldKind::UnfinishedMark || field.perPlace != perPlace)
        continue;
      columns.push_back({std::string(field.name), field.kind == ct::report::FieldKind::Whole
                                                      ? ColumnKind::Whole
                                                      : ColumnKind::Real});
    }
    for (const auto& row : Model::kMeasures.rows) {
      if (row.perPlace == perPlace && !job_table::IsRecordField<Model>(row.name))
        columns.push_back({std::string(row.name), ColumnKind::Real});
    }
  }
  return columns;
}

// Calls each(cells) for every row, combination by combination, job by job (each job's twin
// after it), place by place; the cells stand in the order of JobTableColumns. `cells` is one
// list reused from row to row.
template <class Model, class Each>
void ForEachJobRow(
    const ct::report::JobSetResults<typename Model::Settings, typename Model::JobResult>& results,
    Each&& each) {
  const auto& places = Model::kMeasures.places;
  const bool compared = !results.combinations.empty() && results.combinations.front().compared;
  std::vector<JobCell> cells;
  std::vector<JobCell> lead;
  for (std::size_t c = 0; c < results.combinations.size(); ++c) {
    const auto& combination = results.combinations[c];
    lead.clear();
    lead.push_back({static_cast<double>(c + 1), {}});
    ForEachField(Model::kSchema, [&](const auto& row) {
      job_table::SettingCells(*row.table, combination.settings.*row.member, lead);
    });
    const auto rowsOf = [&](const typename Model::JobResult& job, std::size_t number, bool twin) {
      for (int p = 0; p < std::max(1, places.Count()); ++p) {
        const ct::report::Place place = places.rank > 0 ? places.At(p) : ct::report::Place{};
        cells = lead;
        cells.push_back({static_cast<double>(number), {}});
        if constexpr (ct::report::RunsTwins<Model>) {
          if (compared) cells.push_back({twin ? 1.0 : 0.0, {}});
        }
        cells.push_back({ct::report::JobFinished<Model>(job) ? 1.0 : 0.0, {}});
        for (std::size_t a = 0; a < places.rank; ++a)
          cells.push_back({static_cast<double>(place.at[a]), {}});
        if (!places.extra.name.empty())
          cells.push_back(
              {static_cast<double>(places.extra.value(combination.settings, place)), {}});
        for (const bool perPlace : {true, false}) {
          for (const auto& field : Model::kRecords) {
            if (field.kind == ct::report::FieldKind::UnfinishedMark || field.perPlace != perPlace)
              continue;
            cells.push_back({field.get(job, place), {}});
          }
          for (const auto& row : Model::kMeasures.rows) {
            if (row.perPlace == perPlace && !job_table::IsRecordField<Model>(row.name))
              cells.push_back({row.value(job, combination.settings, place), {}});
          }
        }
        each(static_cast<const std::vector<JobCell>&>(cells));
      }
    };
    for (std::size_t j = 0; j < combination.jobs.size(); ++j) {
      rowsOf(combination.jobs[j], j, false);
      if (j < combination.twins.size()) rowsOf(combination.twins[j], j, true);
    }
  }
}

}  // namespace ct::experiment
