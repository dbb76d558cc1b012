// A combination's report in each form, made from the model's measures alone: the table (its
// heading, a line for each statistic taken once per job, a row for each place with each
// statistic's mean ± half-width and sd, and the comparison's rows), the CSV's columns and rows
// (one row per place) and the JSON's fields. Without a job that ended, each statistic is "-"
// in the table, empty in CSV and null in JSON.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/job_set_settings.h"
#include "common/number_text.h"
#include "common/report/combination_summary.h"
#include "common/report/csv_line.h"
#include "common/report/settings_records.h"
#include "common/settings_schema.h"

namespace ct::report {

namespace measures_text {

// Right- or left-aligned to a width of characters (a heading's "±" is one).
std::string Aligned(std::string_view text, int width, bool right);
// "0.5012 ± 0.0021  0.0108" in the table's widths; "-" for what there is not.
std::string TableCell(const Summary& summary, int decimals, const TableLook& look);
// A statistic's mean, sd and half-width, comma-separated; empty fields without a value.
std::string CsvStatistic(const Summary& summary);
// "<name>_mean,<name>_sd,<name>_ci95"
std::string CsvColumns(std::string_view name);

}  // namespace measures_text

// Model stands only inside nested type names here, so the compiler cannot deduce it from an
// argument of this type: a caller names it, as in WriteMeasuresTable<Model>(...).
template <class Model>
using CombinationOf = CombinationResults<typename Model::Settings, typename Model::JobResult>;

// The place columns of a row, as the table shows them: each axis's number and the extra,
// blank where the comparison leaves them out.
template <class Settings>
std::string TablePlace(const Places<Settings>& places, const Settings& settings, const Place& place,
                       int blankAxis, bool withExtra) {
  using measures_text::Aligned;
  // A blanked column keeps its width, so that the cells after it stay under their headings. With
  // an axis 5 wide and an extra 4 wide, place 3 of size 8 gives "    3    8  ", and without the
  // extra the 8 becomes a space.
  std::string text;
  for (std::size_t a = 0; a < places.rank; ++a) {
    if (a > 0) text += ' ';
    const bool blank = static_cast<int>(a) == blankAxis;
    text += Aligned(blank ? "" : std::to_string(place.at[a]), places.axes[a].tableWidth, true);
  }
  // The extra's function is called only when the extra has a name and withExtra is set, so an
  // extra that is named must also have its function.
  if (!places.extra.name.empty()) {
    text += ' ';
    text += Aligned(withExtra ? std::to_string(places.extra.value(settings, place)) : "",
                    places.extra.tableWidth, true);
  }
  return text + "  ";
}

// The summary must be the one that SummarizeCombination<Model> made from this same combination:
// its vectors are read by the schema's row and place numbers, with no check of their sizes.
template <class Model>
void WriteMeasuresTable(std::ostream& out, std::uint64_t seed,
                        const CombinationOf<Model>& combination,
                        const CombinationSummary& summary) {
  using measures_text::Aligned;
  const auto& schema = Model::kMeasures;
  const auto& rows = schema.rows;
  const TableLook& look = schema.table;
  const auto& settings = combination.settings;
  // This counts every job the combination holds, those that did not end included, while the
  // statistics below are taken over the ended ones alone.
  out << HeadingText(Model::kSchema, settings) << "; " << kSeedSetting.field << ' ' << seed << ", "
      << combination.jobs.size() << " jobs\n";

  // A line for each statistic taken once per job; the last one says how many jobs did not end.
  std::size_t perJob = 0;
  // The rows taken once per job are counted first, so that the loop below can tell when it writes
  // the last of them. The note on unfinished jobs ends that line, so it needs at least one such
  // row in the schema.
  for (const auto& row : rows)
    perJob += row.perPlace ? 0 : 1;
  std::size_t written = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].perPlace) continue;
    const Summary& s = summary.perJob[r];
    // Without a job that ended there is no mean, sd or range to show, so a dash stands for each
    // rather than a number that looks measured.
    const auto fixed = [&](double value, int decimals) {
      return s.n == 0 ? std::string("-") : FixedText(value, decimals);
    };
    // The half-width is optional by itself and is tested apart from n: a summary can have a mean
    // and still no interval.
    out << rows[r].heading << " per job: mean " << fixed(s.mean, rows[r].decimals) << " ± "
        << (s.n > 0 && s.ci95 ? FixedText(*s.ci95, rows[r].decimals) : std::string("-")) << ", sd "
        << fixed(s.sd, rows[r].decimals);
    // The least and the greatest are shown without decimals, whatever the row's own decimals are.
    if (rows[r].spread == Spread::IntervalAndRange)
      out << ", min " << fixed(s.min, 0) << ", max " << fixed(s.max, 0);
    if (++written == perJob) {
      if constexpr (StopsUnfinished<Model>)
        out << Model::UnfinishedNote(summary.unfinished, settings);
    }
    out << '\n';
  }

  // The rows of the places, or of the comparison's places.
  const auto heading = [&](int blankAxis, bool withExtra, bool comparison) {
    // Builds the place columns with the same widths, gaps and blanks as TablePlace does for the
    // rows; a change to one must be made in the other, or the headings no longer stand over their
    // numbers.
    std::string text;
    for (std::size_t a = 0; a < schema.places.rank; ++a) {
      if (a > 0) text += ' ';
      const bool blank = static_cast<int>(a) == blankAxis;
      text +=
          Aligned(blank ? "" : schema.places.axes[a].name, schema.places.axes[a].tableWidth, true);
    }
    if (!schema.places.extra.name.empty()) {
      text += ' ';
      text +=
          Aligned(withExtra ? schema.places.extra.name : "", schema.places.extra.tableWidth, true);
    }
    text += "  ";
    // The columns are gathered before they are joined because only the last stays unpadded, which
    // is known once the rows left out of the comparison have been skipped.
    std::vector<std::string> columns;
    for (const auto& row : rows) {
      if (!row.perPlace || (comparison && !row.compared)) continue;
      if (row.spread == Spread::MeanOnly) {
        columns.push_back(Aligned(row.heading, look.meanOnlyWidth, true));
      } else {
        columns.push_back(std::string(row.heading) + " (mean ± ci95, sd)");
      }
    }
    // Headings are set apart by their padding alone, but cells by four spaces, so headingWidth has
    // to cover a cell and that gap for the columns to line up.
    for (std::size_t c = 0; c < columns.size(); ++c)
      text += c + 1 < columns.size() ? Aligned(columns[c], look.headingWidth, false) : columns[c];
    return text + "\n";
  };
  const auto cells = [&](const std::vector<Summary>& summaries, int place, bool comparison) {
    std::string text;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const auto& row = rows[r];
      if (!row.perPlace || (comparison && !row.compared)) continue;
      if (!text.empty()) text += "    ";
      // Rows that are skipped still have their slot, so the stride is the number of all rows, not
      // of those shown: with 3 rows, row 1 at place 2 is at 2 * 3 + 1 = 7.
      const Summary& s = summaries[static_cast<std::size_t>(place) * rows.size() + r];
      text +=
          row.spread == Spread::MeanOnly
              ? Aligned(s.n == 0 ? "-" : FixedText(s.mean, row.decimals), look.meanOnlyWidth, true)
              : measures_text::TableCell(s, row.decimals, look);
    }
    return text + "\n";
  };
  // Count() is 1 for a model without axes (an empty product), so without this test such a model
  // would get a heading and one row for no place.
  if (schema.places.rank > 0) {
    out << heading(-1, true, false);
    for (int p = 0; p < schema.places.Count(); ++p)
      out << TablePlace(schema.places, settings, schema.places.At(p), -1, true)
          << cells(summary.byPlace, p, false);
  }
  if (!summary.compared) return;
  const ComparisonLook& comparison = schema.comparison;
  out << Model::ComparisonIntro(summary.pairs) << '\n';
  // With twins contrastAxis is -1, which matches no axis, so every place column is shown;
  // otherwise the contrasted axis is left blank, as the difference belongs to two of its places at
  // once.
  out << heading(comparison.contrastAxis, false, true);
  const auto kept = ComparisonPlaces(schema.places, comparison);
  for (int p = 0; p < kept.Count(); ++p) {
    // A kept place has its axes moved up, so it is spread out again to the model's axes for
    // TablePlace. With axis 0 contrasted, kept place {3} becomes {0, 3}: the 0 falls in the
    // blanked column and is not printed. The differences themselves are still found by p, the
    // number among the kept places.
    const Place place = comparison.contrastAxis < 0
                            ? kept.At(p)
                            : WithContrast(kept.At(p), comparison, schema.places.rank, 0);
    out << TablePlace(schema.places, settings, place, comparison.contrastAxis, false)
        << cells(summary.differences, p, true);
  }
}

// The columns must come in the order in which WriteMeasuresCsv writes its fields, and `compared`
// must agree with the summaries of the rows below it, since those add their difference fields by
// summary.compared.
template <class Model>
std::string MeasuresCsvHeader(bool compared) {
  using measures_text::CsvColumns;
  const auto& schema = Model::kMeasures;
  std::string perJob;
  std::string places;
  std::string differences;
  const auto add = [](std::string& to, std::string_view text) {
    if (!to.empty()) to += ',';
    to += text;
  };
  for (std::size_t a = 0; a < schema.places.rank; ++a)
    add(places, schema.places.axes[a].name);
  if (!schema.places.extra.name.empty()) add(places, schema.places.extra.name);
  // The count of pairs comes first among the difference columns, and only with twins; the rows
  // follow the same condition.
  if (schema.comparison.contrastAxis < 0) add(differences, "pairs");
  for (const auto& row : schema.rows) {
    // Statistics taken once per job and those of places are collected apart, so all of the former
    // stand before the place columns, however the schema mixes its rows.
    std::string& to = row.perPlace ? places : perJob;
    if (row.spread == Spread::MeanOnly) {
      add(to, row.name);
    } else {
      add(to, CsvColumns(row.name));
    }
    if (row.spread == Spread::IntervalAndRange)
      add(to, std::string(row.name) + "_min," + std::string(row.name) + "_max");
    if (row.perPlace && row.compared)
      add(differences, CsvColumns(std::string(row.name) + "_difference"));
  }
  // CsvLine drops an empty part together with its comma, so a model without, say, trailing
  // settings gets no stray column. The rows are joined by the same call with the parts in the same
  // order.
  return CsvLine({CsvSettingNames(Model::kSchema, CsvColumn::Leading), kSeedSetting.field,
                  kJobsSetting.field, perJob, places,
                  CsvSettingNames(Model::kSchema, CsvColumn::Trailing),
                  StopsUnfinished<Model> ? std::string_view("unfinished") : std::string_view(),
                  compared ? std::string_view(differences) : std::string_view()}) +
         '\n';
}

template <class Model>
void WriteMeasuresCsv(std::ostream& out, std::uint64_t seed,
                      const CombinationOf<Model>& combination, const CombinationSummary& summary) {
  using measures_text::CsvStatistic;
  const auto& schema = Model::kMeasures;
  const auto& rows = schema.rows;
  const auto& settings = combination.settings;
  std::string perJob;
  // Built once, ahead of the places, because these fields are repeated unchanged on each place's
  // line.
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].perPlace) continue;
    const Summary& s = summary.perJob[r];
    if (!perJob.empty()) perJob += ',';
    // Without a value this still adds its commas, so the part is not empty and CsvLine keeps its
    // columns in place.
    perJob += CsvStatistic(s);
    if (rows[r].spread == Spread::IntervalAndRange) {
      perJob += ',';
      if (s.n > 0) perJob.append(ShortestText(s.min));
      perJob += ',';
      if (s.n > 0) perJob.append(ShortestText(s.max));
    }
  }
  // A model without axes has a Count() of 1 and so still gets one line, which carries its
  // statistics taken once per job.
  for (int p = 0; p < schema.places.Count(); ++p) {
    const Place place = schema.places.At(p);
    std::string fields;
    for (std::size_t a = 0; a < schema.places.rank; ++a) {
      if (a > 0) fields += ',';
      fields.append(std::to_string(place.at[a]));
    }
    if (!schema.places.extra.name.empty()) {
      fields += ',';
      fields.append(std::to_string(schema.places.extra.value(settings, place)));
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (!rows[r].perPlace) continue;
      const Summary& s = summary.byPlace[static_cast<std::size_t>(p) * rows.size() + r];
      fields += ',';
      fields += rows[r].spread == Spread::MeanOnly
                    ? (s.n == 0 ? std::string() : ShortestText(s.mean))
                    : CsvStatistic(s);
    }
    std::string effect;
    if (summary.compared) {
      // The comparison's place of this row: the same, or this one without the contrasted axis.
      int at = p;
      if (schema.comparison.contrastAxis >= 0) {
        at = 0;
        for (std::size_t a = 0; a < schema.places.rank; ++a) {
          if (static_cast<int>(a) == schema.comparison.contrastAxis) continue;
          // Numbers the kept axes as Places::At does, first axis slowest, with places counted from
          // 1. With axis 0 contrasted and axis 1 of 12 places, the row of place {2, 3} gives 0 *
          // 12 + 3 - 1 = 2, the third kept place. The row of {1, 3} gives 2 as well, so both lines
          // repeat the same differences.
          at = at * schema.places.axes[a].count + place.at[a] - 1;
        }
      }
      if (schema.comparison.contrastAxis < 0) effect = std::to_string(summary.pairs);
      for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r].perPlace || !rows[r].compared) continue;
        if (!effect.empty()) effect += ',';
        effect += CsvStatistic(summary.differences[static_cast<std::size_t>(at) * rows.size() + r]);
      }
    }
    // CsvLine takes views of these temporary strings, which live until the whole statement ends;
    // it returns a string of its own, so nothing outlives them.
    out << CsvLine({CsvSettingValues(Model::kSchema, settings, CsvColumn::Leading),
                    std::to_string(seed), std::to_string(combination.jobs.size()), perJob, fields,
                    CsvSettingValues(Model::kSchema, settings, CsvColumn::Trailing),
                    StopsUnfinished<Model> ? std::to_string(summary.unfinished) : std::string(),
                    effect})
        << '\n';
  }
}

// The statistics taken once per job, the list of places and the comparison all become fields of
// one object beside "settings" and "unfinished", so their names in the schema must differ from
// these and from each other, or a later one replaces an earlier.
template <class Model>
nlohmann::json MeasuresJson(const CombinationOf<Model>& combination,
                            const CombinationSummary& summary) {
  using nlohmann::json;
  const auto& schema = Model::kMeasures;
  const auto& rows = schema.rows;
  const auto& settings = combination.settings;
  json fields = {{"settings", SettingsRecord(Model::kSchema, settings)}};
  if constexpr (StopsUnfinished<Model>) fields["unfinished"] = summary.unfinished;
  // Null keeps "no job ended" apart from a measured 0.
  const auto number = [](const Summary& s, double value) {
    return s.n == 0 ? json(nullptr) : json(value);
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].perPlace) continue;
    const Summary& s = summary.perJob[r];
    json statistic = StatisticJson(s);
    if (rows[r].spread == Spread::IntervalAndRange) {
      statistic["min"] = number(s, s.min);
      statistic["max"] = number(s, s.max);
    }
    fields[std::string(rows[r].name)] = std::move(statistic);
  }
  // A list of places, each with its axes, the extra where kept, and its statistics.
  const auto list = [&](const Places<typename Model::Settings>& places,
                        const std::vector<Summary>& summaries, bool comparison) {
    // One builder serves the measures and the comparison; `summaries` must have been laid out over
    // the same `places`, as p indexes both.
    json items = json::array();
    for (int p = 0; p < places.Count(); ++p) {
      const Place place = places.At(p);
      json item = json::object();
      for (std::size_t a = 0; a < places.rank; ++a)
        item[std::string(places.axes[a].name)] = place.at[a];
      // With twins the comparison's places are the model's own, extra included, so the flag is
      // needed to leave the extra out there.
      if (!comparison && !places.extra.name.empty())
        item[std::string(places.extra.name)] = places.extra.value(settings, place);
      for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r].perPlace || (comparison && !rows[r].compared)) continue;
        const Summary& s = summaries[static_cast<std::size_t>(p) * rows.size() + r];
        item[std::string(rows[r].name)] =
            rows[r].spread == Spread::MeanOnly ? number(s, s.mean) : StatisticJson(s);
      }
      items.push_back(std::move(item));
    }
    return items;
  };
  // Without axes the list would hold a single item that names no place, so it is left out.
  if (schema.places.rank > 0)
    fields[std::string(schema.places.key)] = list(schema.places, summary.byPlace, false);
  if (summary.compared) {
    const ComparisonLook& look = schema.comparison;
    json comparison = json::object();
    if (look.contrastAxis < 0) comparison["pairs"] = summary.pairs;
    // The kept places are used as they are, without WithContrast: each item names its axes, so the
    // contrasted one is simply absent.
    comparison[std::string(look.placesKey)] =
        list(ComparisonPlaces(schema.places, look), summary.differences, true);
    fields[std::string(look.key)] = std::move(comparison);
  }
  return fields;
}

}  // namespace ct::report
