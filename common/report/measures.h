// A model's statistics as one schema, beside its settings' schema: one row a statistic, with
// its name, where it is taken (once per job, or at each place of the model: a level, a group
// and period), how it is taken from a job's result, its decimals, its title and labels for
// plots and its help line. The summaries and their intervals, the comparison, the report's
// table, CSV and JSON and their readers, the names a precision run may aim at, the page's
// plots and the bindings' documentation are all made from these rows: a statistic added here
// is carried by every one of them.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace ct::report {

// A place of a model's results: a level, or a group and a period, each counted from 1.
struct Place {
  std::array<int, 2> at{};
};

// One axis of the places: its name (the CSV's column and the JSON's field), its count, how
// a statistic's name gives it and how the table shows it.
struct PlaceAxis {
  std::string_view name;   // "level"
  int count = 0;           // places 1..count
  std::string_view label;  // the plots' axis: "Level"
  std::string_view help;   // in a statistic's name: "L a level from 1 to 8"
  int tableWidth = 0;      // its column in the table, its name right-aligned above it
  // The names of its places where a plot shows them as facets: "ingroup", "outgroup".
  std::span<const std::string_view> placeNames = {};
};

// A number shown beside each place that the settings give, not the jobs: a level's size.
template <class Settings>
struct PlaceExtra {
  std::string_view name;  // "size"
  int tableWidth = 0;
  int (*value)(const Settings& settings, const Place& place) = nullptr;
};

// The places of a model: up to two axes, the first varying slowest, in a list named `key`.
template <class Settings>
struct Places {
  std::string_view key;  // the report's list of them: "levels", "cells"
  std::array<PlaceAxis, 2> axes{};
  std::size_t rank = 0;          // axes in use
  PlaceExtra<Settings> extra{};  // none where its name is empty

  int Count() const {
    int count = 1;
    for (std::size_t a = 0; a < rank; ++a)
      count *= axes[a].count;
    return count;
  }
  // The i-th place (from 0), first axis slowest.
  Place At(int index) const {
    Place place;
    for (std::size_t a = rank; a-- > 0;) {
      place.at[a] = index % axes[a].count + 1;
      index /= axes[a].count;
    }
    return place;
  }
};

// How a statistic is summed up across jobs: its mean with the half-width of its 95 % interval
// and its sd; the same with the least and the greatest; or its mean alone (a count that only
// says how much stands behind the others).
enum class Spread { Interval, IntervalAndRange, MeanOnly };

// What the page's plots say of a statistic (no plot where the title is empty).
struct PlotLook {
  std::string_view title;
  std::string_view yLabel;
  std::string_view differenceTitle = {};  // its plot in the comparison
  std::string_view differenceYLabel = {};
  std::string_view xLabel = {};  // a statistic taken once per job: its histogram's x
  double histogramWidth = 0.0;   // its bins' least width
};

template <class JobResult, class Settings>
struct Measure {
  std::string_view name;  // in CSV columns, JSON fields, statistics' names, plots
  bool perPlace = true;   // taken at every place of the model, or once per job
  double (*value)(const JobResult& job, const Settings& settings, const Place& place) = nullptr;
  int decimals = 4;  // in the table
  Spread spread = Spread::Interval;
  bool compared = true;      // its difference stands in the comparison
  std::string_view heading;  // the table's: "women share"
  std::string_view help;     // what it is, in the bindings' and guides' words
  PlotLook plot = {};
};

// How the model's comparison compares: each job with its twin at the same place (Clarvel's
// jobs without the bias), or within each job one place of an axis with another (the
// outgroup's measures less the ingroup's), which leaves the other axes as its places.
struct ComparisonLook {
  std::string_view key;        // the report's field: "compared_with_no_bias"
  std::string_view placesKey;  // its list of places: "levels", "periods"
  int contrastAxis = -1;       // -1: with the twin; else the axis whose places are contrasted
  int minuend = 0;             // the place of contrastAxis less ...
  int subtrahend = 0;          // ... this one
};

// The widths of the table's cells: "  0.5012 ± 0.0021  0.0108".
struct TableLook {
  int meanWidth = 0;
  int ci95Width = 0;
  int sdWidth = 0;
  int headingWidth = 0;  // each statistic's heading is padded to it, but the line's last
  int meanOnlyWidth = 0;
};

template <class JobResult, class Settings, std::size_t N>
struct MeasuresSchema {
  using Row = Measure<JobResult, Settings>;

  std::array<Row, N> rows;
  Places<Settings> places;
  ComparisonLook comparison;
  TableLook table;

  // The name a precision run may aim at is a statistic's and its place's ("NAME:8"); what
  // the names may be, as the tools' help says it: "A:L or B:L, L a level from 1 to 8".
  std::string StatisticsHelp() const {
    std::string names;
    std::size_t count = 0;
    for (const Row& row : rows)
      count += Aimable(row) ? 1 : 0;
    std::size_t index = 0;
    for (const Row& row : rows) {
      if (!Aimable(row)) continue;
      if (index > 0) names += index + 1 == count ? " or " : ", ";
      names.append(row.name);
      for (std::size_t a = 0; a < places.rank; ++a)
        names.append(":").append(places.axes[a].help.substr(0, 1));
      ++index;
    }
    for (std::size_t a = 0; a < places.rank; ++a)
      names.append(", ").append(places.axes[a].help);
    return names;
  }

  // A statistic a precision run may aim at: one with an interval, at a place.
  static constexpr bool Aimable(const Row& row) {
    return row.perPlace && row.spread == Spread::Interval;
  }
};

}  // namespace ct::report
