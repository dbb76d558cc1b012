// Tamsel2's statistics as one schema: for each group and period, the job's averages of M, Pd
// and Var over its runs and the mean number of runs behind them; with the comparison, the
// outgroup's measures less the ingroup's within each job, period by period. And the record of
// a job's raw result, cell by cell, group by group and periods 1 to 5 within each group. Every
// report, reader, plot and precision target of Tamsel2 is made from these rows.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "common/report/job_records.h"
#include "common/report/measures.h"
#include "perception/job_set/tamsel_job_result.h"
#include "perception/model/job_state.h"
#include "perception/model/settings.h"

namespace ct::perception::batch {

using ct::report::Place;
using TamselMeasure = ct::report::Measure<TamselJobResult, TamselSettings>;

// The first name is group 1's: there is no blank entry for 0, so the array holds exactly as many
// names as the group axis it labels has places.
inline constexpr std::array<std::string_view, kGroups> kGroupNames{"ingroup", "outgroup"};

// The order of the axes is a rule: the group is at[0] and the period at[1], and both At() and the
// comparison's contrastAxis rely on it. Swapped, they would read the tables with group and period
// exchanged. Two groups of five periods make 10 cells, the same number a job's record holds for
// each field.
inline constexpr ct::report::Places<TamselSettings> kCellPlaces{
    .key = "cells",
    .axes = {{{.name = "group",
               .count = kGroups,
               .label = "Group",
               .help = "G a group (1 the ingroup, 2 the outgroup)",
               .tableWidth = 5,
               .placeNames = kGroupNames},
              {.name = "period",
               .count = kPeriodsPerRun,
               .label = "Period",
               .help = "P a period from 1 to 5",
               .tableWidth = 6}}},
    .rank = 2};

// A cell of one of the job's tables.
template <class Cell>
constexpr Cell At(const GroupPeriodTable<Cell>& table, const Place& place) {
  // The indexes go in unshifted, so a place must hold the numbers the tables are filled under,
  // groups and periods both from 1: the outgroup's period 3 is the place (2, 3) and reads
  // table[2][3].
  return table[static_cast<std::size_t>(place.at[0])][static_cast<std::size_t>(place.at[1])];
}
// The writable form, through which the record setters assign into the job's own table. Its
// indexing must stay the same as the const form's, or a record would be read back into other cells
// than it was written from.
template <class Cell>
constexpr Cell& At(GroupPeriodTable<Cell>& table, const Place& place) {
  return table[static_cast<std::size_t>(place.at[0])][static_cast<std::size_t>(place.at[1])];
}

// Each row's value function picks one cell of one job, and the statistics are taken over those
// values across the jobs. The comparison runs along axis 0, the groups, as minuend less
// subtrahend, so a positive figure means the outgroup's is the larger: M of 4.5 in the outgroup
// and 4.2 in the ingroup gives 0.3. The row valid_runs stands apart: it is given as a mean only
// and takes no part in the comparison. A further row needs the 4 in the type raised with it.
inline constexpr ct::report::MeasuresSchema<TamselJobResult, TamselSettings, 4> kTamselMeasures{
    .rows = {{
        {.name = "M",
         .value = [](const TamselJobResult& job, const TamselSettings&,
                     const Place& place) { return At(job.M, place); },
         .heading = "M",
         .help = "the perceived mean of a group's trait values in a period",
         .plot = {.title = "M by period, ingroup and outgroup",
                  .yLabel = "M",
                  .differenceTitle =
                      "M: the outgroup's less the ingroup's, by period (paired within each job)",
                  .differenceYLabel = "M, outgroup less ingroup"}},
        {.name = "Pd",
         .value = [](const TamselJobResult& job, const TamselSettings&,
                     const Place& place) { return At(job.Pd, place); },
         .heading = "Pd",
         .help = "the perceived differentiation of a group in a period",
         .plot = {.title = "Pd by period, ingroup and outgroup",
                  .yLabel = "Pd",
                  .differenceTitle =
                      "Pd: the outgroup's less the ingroup's, by period (paired within each job)",
                  .differenceYLabel = "Pd, outgroup less ingroup"}},
        {.name = "Var",
         .value = [](const TamselJobResult& job, const TamselSettings&,
                     const Place& place) { return At(job.Var, place); },
         .heading = "Var",
         .help = "the perceived variance of a group's trait values in a period",
         .plot = {.title = "Var by period, ingroup and outgroup",
                  .yLabel = "Var",
                  .differenceTitle =
                      "Var: the outgroup's less the ingroup's, by period (paired within each job)",
                  .differenceYLabel = "Var, outgroup less ingroup"}},
        {.name = "valid_runs",
         .value = [](const TamselJobResult& job, const TamselSettings&,
                     const Place& place) { return static_cast<double>(At(job.ValidRuns, place)); },
         .decimals = 1,
         .spread = ct::report::Spread::MeanOnly,
         .compared = false,
         .heading = "valid runs",
         .help = "the runs of a job in which the group recalled something in that period"},
    }},
    .places = kCellPlaces,
    .comparison = {.key = "outgroup_less_ingroup",
                   .placesKey = "periods",
                   .contrastAxis = 0,
                   .minuend = kOutgroup,
                   .subtrahend = kIngroup},
    .table = {
        .meanWidth = 7, .ci95Width = 6, .sdWidth = 6, .headingWidth = 27, .meanOnlyWidth = 10}};

using TamselRecordField = ct::report::RecordField<TamselJobResult>;

// The get and set of a field are a pair and must name the same table, so that a value goes back to
// the cell it came from. Values pass as double in both directions; for valid_runs the set casts
// back to a 32-bit integer, which is why that field is declared whole and bounded from 0 to the
// highest number of runs. The averages carry no bounds here.
inline constexpr std::array<TamselRecordField, 4> kTamselRecords{{
    {.name = "M",
     .perPlace = true,
     .get = [](const TamselJobResult& job, const Place& place) { return At(job.M, place); },
     .set = [](TamselJobResult& job, const Place& place,
               double value) { At(job.M, place) = value; }},
    {.name = "Pd",
     .perPlace = true,
     .get = [](const TamselJobResult& job, const Place& place) { return At(job.Pd, place); },
     .set = [](TamselJobResult& job, const Place& place,
               double value) { At(job.Pd, place) = value; }},
    {.name = "Var",
     .perPlace = true,
     .get = [](const TamselJobResult& job, const Place& place) { return At(job.Var, place); },
     .set = [](TamselJobResult& job, const Place& place,
               double value) { At(job.Var, place) = value; }},
    {.name = "valid_runs",
     .perPlace = true,
     .kind = ct::report::FieldKind::Whole,
     .low = 0,
     .high = kRunsSetting.high,
     .get = [](const TamselJobResult& job,
               const Place& place) { return static_cast<double>(At(job.ValidRuns, place)); },
     .set = [](TamselJobResult& job, const Place& place,
               double value) { At(job.ValidRuns, place) = static_cast<std::int32_t>(value); }},
}};

}  // namespace ct::perception::batch
