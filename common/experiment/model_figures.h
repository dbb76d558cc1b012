// A model's plots on the experiment page and the statistics a precision run may aim at, made
// from its measures: a plot of each statistic taken at places (its means with their intervals,
// one series per combination, the places' last axis as x and the others as facets), a
// histogram of each one taken once per job, and with the comparison a plot of each compared
// statistic's differences; for a run's results and for a report the tools wrote, read back
// with every field checked.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/experiment/figures.h"
#include "common/experiment/precision.h"
#include "common/experiment/report_reading.h"
#include "common/experiment/statistic_names.h"
#include "common/job_set_settings.h"
#include "common/report/combination_summary.h"
#include "common/report/job_set_results.h"
#include "common/report/measures.h"
#include "common/report/record_reader.h"
#include "common/report/settings_records.h"
#include "common/settings_schema.h"

namespace ct::experiment {

namespace model_figures {

// A statistic's plot name: its name with hyphens for underscores.
inline std::string PlotName(std::string_view measure, bool difference) {
  std::string name(measure);
  for (char& c : name)
    c = c == '_' ? '-' : c;
  return difference ? name + "-difference" : name;
}

// Where a place stands in a plot: its last axis as x, its first as the facet where there are two.
template <class Places>
std::pair<int, std::string> XAndFacet(const Places& places, const ct::report::Place& place) {
  if (places.rank == 0) return {0, ""};
  const int x = place.at[places.rank - 1];
  std::string facet;
  if (places.rank == 2 && !places.axes[0].placeNames.empty())
    facet = std::string(places.axes[0].placeNames[static_cast<std::size_t>(place.at[0] - 1)]);
  return {x, facet};
}

// The plots of a model, still empty, in the page's order: the statistics at places, then
// those once per job, then the comparison's.
template <class Model>
struct ModelPlots {
  std::vector<Figure> places;  // by row; unused where a row is not plotted there
  std::vector<Figure> perJob;
  std::vector<Figure> differences;
  bool compared = false;

  ModelPlots() {
    const auto& schema = Model::kMeasures;
    const auto kept = ct::report::ComparisonPlaces(schema.places, schema.comparison);
    const auto axisLook = [](const auto& places) {
      FigureLook look;
      if (places.rank > 0) {
        look.xLabel = places.axes[places.rank - 1].label;
        look.xName = look.xLabel;
      }
      if (places.rank == 2 && !places.axes[0].placeNames.empty())
        look.facetName = places.axes[0].label;
      return look;
    };
    for (const auto& row : schema.rows) {
      FigureLook look = axisLook(schema.places);
      look.title = row.plot.title;
      look.yLabel = row.plot.yLabel;
      if (!row.perPlace) {
        look.xLabel = row.plot.xLabel;
        look.xName = row.plot.xLabel;
        look.facetName.clear();
      }
      (row.perPlace ? places : perJob)
          .push_back(MeansFigure(PlotName(row.name, false), false, look));
      FigureLook difference = axisLook(kept);
      difference.title = row.plot.differenceTitle;
      difference.yLabel = row.plot.differenceYLabel;
      differences.push_back(MeansFigure(PlotName(row.name, true), true, difference));
    }
  }

  std::vector<Figure> Plots() && {
    const auto& rows = Model::kMeasures.rows;
    std::vector<Figure> figures;
    for (std::size_t r = 0, place = 0, job = 0; r < rows.size(); ++r) {
      if (rows[r].perPlace && !rows[r].plot.title.empty())
        figures.push_back(std::move(places[place]));
      place += rows[r].perPlace ? 1 : 0;
      job += rows[r].perPlace ? 0 : 1;
    }
    for (std::size_t r = 0, job = 0; r < rows.size(); ++r) {
      if (rows[r].perPlace) continue;
      if (!rows[r].plot.title.empty()) figures.push_back(std::move(perJob[job]));
      ++job;
    }
    if (compared) {
      for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].perPlace && rows[r].compared && !rows[r].plot.title.empty())
          figures.push_back(std::move(differences[r]));
      }
    }
    return figures;
  }

  // The figure of row r at places, and its index among them.
  Figure& AtPlaces(std::size_t r) {
    std::size_t index = 0;
    for (std::size_t i = 0; i < r; ++i)
      index += Model::kMeasures.rows[i].perPlace ? 1 : 0;
    return places[index];
  }
  Figure& PerJob(std::size_t r) {
    std::size_t index = 0;
    for (std::size_t i = 0; i < r; ++i)
      index += Model::kMeasures.rows[i].perPlace ? 0 : 1;
    return perJob[index];
  }
};

}  // namespace model_figures

// The plots of a run's results (or of the jobs back so far).
template <class Model>
std::vector<Figure> ModelFiguresOf(
    const ct::report::JobSetResults<typename Model::Settings, typename Model::JobResult>& results) {
  using model_figures::XAndFacet;
  const auto& schema = Model::kMeasures;
  const auto& rows = schema.rows;
  const auto kept = ct::report::ComparisonPlaces(schema.places, schema.comparison);
  model_figures::ModelPlots<Model> plots;
  std::vector<std::vector<std::pair<std::string, std::vector<double>>>> histograms(rows.size());
  for (const auto& combination : results.combinations) {
    const std::string label = CombinationLabel(Model::kSchema, combination.settings);
    const ct::report::CombinationSummary summary =
        ct::report::SummarizeCombination<Model>(combination);
    for (int p = 0; p < schema.places.Count(); ++p) {
      const auto [x, facet] = XAndFacet(schema.places, schema.places.At(p));
      for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r].perPlace) continue;
        plots.AtPlaces(r).means.push_back(PointOf(
            label, x, facet, summary.byPlace[static_cast<std::size_t>(p) * rows.size() + r]));
      }
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (rows[r].perPlace) continue;
      auto& values = histograms[r].emplace_back(label, std::vector<double>()).second;
      for (const auto& job : combination.jobs) {
        if (ct::report::JobFinished<Model>(job))
          values.push_back(rows[r].value(job, combination.settings, ct::report::Place{}));
      }
    }
    if (!summary.compared) continue;
    plots.compared = true;
    for (int p = 0; p < kept.Count(); ++p) {
      const auto [x, facet] = XAndFacet(kept, kept.At(p));
      for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r].perPlace || !rows[r].compared) continue;
        plots.differences[r].means.push_back(PointOf(
            label, x, facet, summary.differences[static_cast<std::size_t>(p) * rows.size() + r]));
      }
    }
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!rows[r].perPlace)
      plots.PerJob(r).histogram = SharedHistogram(histograms[r], rows[r].plot.histogramWidth);
  }
  return std::move(plots).Plots();
}

// The plots of a report the tools wrote (its "results"), every field checked as the tools
// write it; `finished` gets each entry's jobs behind its statistics. Each job's values are not
// in a report, so a statistic taken once per job has no histogram there.
template <class Model>
std::vector<Figure> ModelReportFigures(const ct::report::Record& results,
                                       std::vector<int>& finished) {
  using ct::report::Record;
  using model_figures::XAndFacet;
  const auto& schema = Model::kMeasures;
  const auto& rows = schema.rows;
  const auto& look = schema.comparison;
  const auto kept = ct::report::ComparisonPlaces(schema.places, look);
  model_figures::ModelPlots<Model> plots;
  // The places of an entry or of its comparison: each axis and the extra as the tools write
  // them, then each statistic.
  const auto readPlaces = [&](const Record& list, const auto& places, const auto& settings,
                              const std::string& label, bool any, std::size_t n, bool comparison) {
    list.Length(static_cast<std::size_t>(places.Count()));
    for (int p = 0; p < places.Count(); ++p) {
      const Record item = list.Item(static_cast<std::size_t>(p));
      const ct::report::Place place = places.At(p);
      for (std::size_t a = 0; a < places.rank; ++a)
        item.Field(places.axes[a].name).Whole(place.at[a], place.at[a]);
      if (!comparison && !places.extra.name.empty()) {
        const int extra = places.extra.value(settings, place);
        item.Field(places.extra.name).Whole(extra, extra);
      }
      const auto [x, facet] = XAndFacet(places, place);
      for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r].perPlace || (comparison && !rows[r].compared)) continue;
        const Record field = item.Field(rows[r].name);
        if (rows[r].spread == ct::report::Spread::MeanOnly) {
          ReadReportNumber(field, any);
          continue;
        }
        Figure& figure = comparison ? plots.differences[r] : plots.AtPlaces(r);
        figure.means.push_back(PointOf(label, x, facet, ReadReportStatistic(field, any), n));
      }
    }
  };
  for (std::size_t i = 0; i < results.Length(); ++i) {
    const Record entry = results.Item(i);
    const auto settings = ct::report::SettingsFromRecord(Model::kSchema, entry.Field("settings"));
    const int jobs = entry.Field(kJobsSetting.field).Count(kJobsSetting);
    int unfinished = 0;
    if constexpr (ct::report::StopsUnfinished<Model>)
      unfinished = static_cast<int>(entry.Field("unfinished").Whole(0, jobs));
    const bool any = unfinished < jobs;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if (rows[r].perPlace) continue;
      const Record statistic = entry.Field(rows[r].name);
      ReadReportStatistic(statistic, any);
      if (rows[r].spread == ct::report::Spread::IntervalAndRange) {
        for (const char* bound : {"min", "max"})
          ReadReportNumber(statistic.Field(bound), any);
      }
    }
    const std::string label = CombinationLabel(Model::kSchema, settings);
    const auto n = static_cast<std::size_t>(jobs - unfinished);
    if (schema.places.rank > 0)
      readPlaces(entry.Field(schema.places.key), schema.places, settings, label, any, n, false);
    if (const auto comparison = entry.OptionalField(look.key)) {
      plots.compared = true;
      std::size_t pairs = n;
      if (look.contrastAxis < 0)
        pairs = static_cast<std::size_t>(comparison->Field("pairs").Whole(0, jobs));
      readPlaces(comparison->Field(look.placesKey), kept, settings, label,
                 look.contrastAxis < 0 ? pairs > 0 : any, pairs, true);
    }
    finished.push_back(jobs - unfinished);
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].perPlace) continue;
    Figure& figure = plots.PerJob(r);
    figure.unavailable = true;
    const std::string heading(rows[r].heading);
    figure.note = "A report holds the " + heading + "' mean, sd, min and max, not each job's " +
                  heading +
                  ", so their histogram cannot be drawn from it: run the experiment on this page "
                  "for it. The comparison is drawn where the report holds one.";
  }
  return std::move(plots).Plots();
}

// The statistic a precision run may aim at by its name and place ("NAME:8", "NAME:2:5"): a
// statistic with an interval at a place, over the jobs that ended.
template <class Model>
std::optional<Statistic<typename Model::JobResult, typename Model::Settings>> FindModelStatistic(
    std::string_view name) {
  const auto& places = Model::kMeasures.places;
  std::vector<int> most;
  for (std::size_t a = 0; a < places.rank; ++a)
    most.push_back(places.axes[a].count);
  const auto read = ReadStatisticName(name, most);
  if (!read) return std::nullopt;
  for (const auto& row : Model::kMeasures.rows) {
    if (row.name != read->measure || !Model::kMeasures.Aimable(row)) continue;
    ct::report::Place place;
    for (std::size_t a = 0; a < read->place.size(); ++a)
      place.at[a] = read->place[a];
    const auto value = row.value;
    return Statistic<typename Model::JobResult, typename Model::Settings>{
        std::string(name),
        [value, place](const typename Model::JobResult& job,
                       const typename Model::Settings& settings) -> std::optional<double> {
          if (!ct::report::JobFinished<Model>(job)) return std::nullopt;
          return value(job, settings, place);
        }};
  }
  return std::nullopt;
}

}  // namespace ct::experiment
