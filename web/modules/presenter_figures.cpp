/*
 * Turns the state of a job into a list of figures, and such a list into JSON. Each of the three
 * public builders reads one program's state without changing it and fills in titles, axes, notes
 * and series; the helpers above them supply place names, colours and the series the programs
 * share. A series carries no place names, so its values must be pushed in the same order as the
 * figure's places: levels from the top down, categories and periods from 1 up. A place with
 * nothing to show gets an empty value, which keeps the later ones aligned and becomes null in the
 * JSON.
 */
#include "web/modules/presenter_figures.h"

#include <string_view>

#include "common/ui/colours.h"
#include "perception/model/settings.h"

namespace ct::web {

namespace {

using organisation::kLevels;
using perception::kCategories;
using perception::kGroups;
using perception::kPeriodsPerRun;

// The shifts run 20, 16, 12, 8, 4, 0, so the six hex digits come out from the highest down:
// 0xff8000 gives "#ff8000". Bits above the low 24 are masked away.
std::string Hex(Rgb colour) {
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string text = "#";
  for (int i = 0; i < 6; ++i)
    text += kHex[(colour >> (20 - 4 * i)) & 0xfu];
  return text;
}

// The strings go into the JSON as "kind", so the page's script has to know the same spellings.
// They are views of literals and stay valid.
std::string_view KindName(FigureKind kind) {
  switch (kind) {
    case FigureKind::LevelBars:
      return "levelBars";
    case FigureKind::LevelStack:
      return "levelStack";
    case FigureKind::LevelDots:
      return "levelDots";
    case FigureKind::CategoryBars:
      return "categoryBars";
    case FigureKind::PeriodLines:
      return "periodLines";
  }
  // Reached only by a value that is none of the enumerators. The switch has no default, so a
  // compiler can warn when a new kind lacks its case.
  return "levelBars";
}

// Counts down, like each loop in ClarvelFigures that fills a series by level. Turning one of them
// round without the others would put values at the wrong level.
std::vector<std::string> Levels() {
  std::vector<std::string> levels;
  for (int level = kLevels; level >= 1; --level)
    levels.push_back(std::to_string(level));
  return levels;
}

// A count of zero or less gives an empty list.
std::vector<std::string> Numbered(int count) {
  std::vector<std::string> places;
  for (int i = 1; i <= count; ++i)
    places.push_back(std::to_string(i));
  return places;
}

// Indexed by group number, which starts at 1; slot 0 is a filler that the loops over groups do not
// read.
constexpr Rgb kGroupColours[kGroups + 1] = {0, clTeal, clRed};
constexpr std::string_view kGroupNames[kGroups + 1] = {"", "Ingroup", "Outgroup"};

// The three measures over the periods of a table, where a cell is shown.
struct MeasureFigure {
  std::string_view name;
  std::string_view title;
  double low;
  std::optional<double> high;
};
// The figure builders walk these rows by index and pick the matching table with m == 0, m == 1 or
// else. The row order, those choices and the loop bound of 3 therefore have to change together.
constexpr MeasureFigure kMeasures[] = {
    {"M", "M: perceived mean", 1.0, 7.0},
    {"Pd", "Pd: differentiation", 0.0, 1.0},
    {"Var", "Var: variance", 0.0, std::nullopt},
};

// Asks shown(group, period) for each period and pushes either the table's cell or an empty value,
// so the series has kPeriodsPerRun entries however far the job has come. The cell is read only
// where shown says yes.
template <class Shown>
FigureSeries MeasureSeries(int group, const perception::GroupPeriodTable<double>& table,
                           Shown shown, std::string label, bool faint) {
  FigureSeries series{std::move(label), Hex(kGroupColours[group]), {}, faint};
  for (int period = 1; period <= kPeriodsPerRun; ++period) {
    if (shown(group, period)) {
      series.values.emplace_back(table[group][period]);
    } else {
      series.values.emplace_back(std::nullopt);
    }
  }
  return series;
}

PresenterFigure PopulationFigure(perception::PopulationDistribution shown) {
  PresenterFigure figure{"Population",
                         FigureKind::CategoryBars, "Category", Numbered(kCategories),
                         "%", 0.0, std::nullopt, {}, {}};
  FigureSeries population{"Population", Hex(clGreen), {}};
  // The enumerator's number is the index into the table, so the two must keep the same order.
  const perception::CategoryDistribution& shares =
      perception::PopDistributions[static_cast<std::size_t>(shown)];
  for (int category = 1; category <= kCategories; ++category)
    population.values.emplace_back(100.0 * shares[category]);
  // The note stays empty if no entry carries the value shown.
  for (const auto& named : perception::kDistributionNames) {
    if (named.value == shown) figure.note = std::string(named.name);
  }
  figure.series.push_back(std::move(population));
  return figure;
}

// Serves both Tamsel programs. Tamsel2Figures passes its batch state, so there too the bars are
// those of the run and period in the note, not an average over runs.
PresenterFigure PerceivedFigure(const perception::JobState& state, std::string note) {
  PresenterFigure figure{"Perceived", FigureKind::CategoryBars, "Category",
                         Numbered(kCategories), "%", 0.0,
                         std::nullopt, {}, std::move(note)};
  for (int group = 1; group <= kGroups; ++group) {
    FigureSeries series{std::string(kGroupNames[group]), Hex(kGroupColours[group]), {}};
    for (int category = 1; category <= kCategories; ++category) {
      // Before the first period each category gets an empty value, which the page can tell from a
      // true share of 0 %.
      if (state.PeriodNo == 0) {
        series.values.emplace_back(std::nullopt);
      } else {
        series.values.emplace_back(100.0 * state.Perceived[group][category]);
      }
    }
    figure.series.push_back(std::move(series));
  }
  return figure;
}

}  // namespace

// Period 0 means that no period has run: the shares then stand at one half and the scores are
// empty. The positions depend on the shape alone.
std::vector<PresenterFigure> ClarvelFigures(const organisation::Organisation& org,
                                            organisation::Shape shape) {
  const bool initial = org.PeriodNo == 0;
  const std::string when =
      initial ? "before the first period" : "period " + std::to_string(org.PeriodNo);
  std::vector<PresenterFigure> figures;

  PresenterFigure shares{"Men and women", FigureKind::LevelStack, "Level",
                         Levels(), "Share of the level (%)", 0.0, 100.0, {}, when};
  FigureSeries men{"Men", Hex(clBlue), {}};
  FigureSeries women{"Women", Hex(clRed), {}};
  for (int level = kLevels; level >= 1; --level) {
    // One half stands for the state before the first period and for a level of size 0, where the
    // division has no meaning. Otherwise 3 women among 12 give 0.25, so 75 for men and 25 for
    // women; the two add up to 100, the fixed top of the axis.
    double share = 0.5;
    if (!initial && org.LevelSize[level] > 0)
      share = static_cast<double>(org.FemaleCount[level]) / org.LevelSize[level];
    men.values.emplace_back(100.0 * (1.0 - share));
    women.values.emplace_back(100.0 * share);
  }
  shares.series = {std::move(men), std::move(women)};
  figures.push_back(std::move(shares));

  PresenterFigure scores{"Mean scores", FigureKind::LevelDots, "Level", Levels(),
                         "Mean score", 0.0, 100.0, {}, initial ? "none yet" : when};
  FigureSeries means{"Mean score", Hex(clFuchsia), {}};
  for (int level = kLevels; level >= 1; --level) {
    if (initial) {
      means.values.emplace_back(std::nullopt);
    } else {
      means.values.emplace_back(org.MeanScore[level]);
    }
  }
  scores.series.push_back(std::move(means));
  figures.push_back(std::move(scores));

  PresenterFigure form{"Positions", FigureKind::LevelBars, "Level", Levels(),
                       "Positions", 0.0, std::nullopt, {},
                       shape == organisation::Shape::Pyramid ? "Pyramid" : "Rectangle"};
  FigureSeries sizes{"Positions", Hex(clTeal), {}};
  // Read from the shape's table and not from the organisation, so this figure is complete before
  // the first period too.
  const organisation::LevelTable& table = organisation::LevelSizesOf(shape);
  for (int level = kLevels; level >= 1; --level)
    sizes.values.emplace_back(static_cast<double>(table[level]));
  form.series.push_back(std::move(sizes));
  figures.push_back(std::move(form));
  return figures;
}

std::vector<PresenterFigure> Tamsel1Figures(const perception::JobState& state,
                                            perception::PopulationDistribution shown) {
  std::vector<PresenterFigure> figures{
      PopulationFigure(shown),
      PerceivedFigure(state, state.PeriodNo == 0 ? "none yet"
                                                 : "period " + std::to_string(state.PeriodNo))};
  for (std::size_t m = 0; m < 3; ++m) {
    const perception::GroupPeriodTable<double>& table =
        m == 0 ? state.MeasureM : m == 1 ? state.MeasurePd : state.MeasureVar;
    PresenterFigure figure{std::string(kMeasures[m].title), FigureKind::PeriodLines, "Period",
                           Numbered(kPeriodsPerRun), std::string(kMeasures[m].name),
                           kMeasures[m].low, kMeasures[m].high, {}, "this run"};
    // Inside the loop this name hides the parameter shown, which PopulationFigure has already used
    // above. With PeriodNo at 3, periods 4 and up are empty, and so is an earlier period marked
    // Missing for the group.
    const auto shown = [&state](int group, int period) {
      return period <= state.PeriodNo && !state.Missing[group][period];
    };
    for (int group = 1; group <= kGroups; ++group)
      figure.series.push_back(MeasureSeries(group, table, shown, std::string(kGroupNames[group]), false));
    figures.push_back(std::move(figure));
  }
  return figures;
}

// During the job, the run in hand faintly behind the averages over the runs it has ended;
// at its end, the averages over all runs, as the window plots them.
std::vector<PresenterFigure> Tamsel2Figures(const perception::batch::BatchJobState& state,
                                            perception::PopulationDistribution shown) {
  // Counts the runs completed so far. In run 3 the count is 2 until its last period is done, then
  // 3. Before the first run it comes to -1, which the test ended > 0 below treats as no run.
  const int ended = state.Ended ? state.Runs
                    : state.RunNo > 0 && state.PeriodNo == kPeriodsPerRun ? state.RunNo
                                                                          : state.RunNo - 1;
  std::string runNote = state.RunNo == 0 ? "none yet"
                                         : "run " + std::to_string(state.RunNo) + ", period " +
                                               std::to_string(state.PeriodNo);
  std::vector<PresenterFigure> figures{PopulationFigure(shown), PerceivedFigure(state, runNote)};
  const std::string averageNote =
      ended > 0 ? "mean of " + std::to_string(ended) + (ended == 1 ? " run" : " runs")
                : "no run ended yet";
  for (std::size_t m = 0; m < 3; ++m) {
    const perception::GroupPeriodTable<double>& run =
        m == 0 ? state.MeasureM : m == 1 ? state.MeasurePd : state.MeasureVar;
    const perception::GroupPeriodTable<double>& total =
        m == 0 ? state.TotalM : m == 1 ? state.TotalPd : state.TotalVar;
    PresenterFigure figure{std::string(kMeasures[m].title), FigureKind::PeriodLines, "Period",
                           Numbered(kPeriodsPerRun), std::string(kMeasures[m].name),
                           kMeasures[m].low, kMeasures[m].high, {}, averageNote};
    // These series are pushed before the averages, so they come first in the figure. Once the job
    // has ended they are left out and only the averages remain.
    if (!state.Ended) {
      const auto inRun = [&state](int group, int period) {
        return state.RunNo > 0 && period <= state.PeriodNo && !state.Missing[group][period];
      };
      for (int group = 1; group <= kGroups; ++group) {
        figure.series.push_back(MeasureSeries(group, run, inRun,
                                              std::string(kGroupNames[group]) + " (run)",
                                              true));
      }
    }
    // Totals are sums until the job's end, averages after it.
    perception::GroupPeriodTable<double> averages{};
    for (int group = 1; group <= kGroups; ++group) {
      for (int period = 1; period <= kPeriodsPerRun; ++period) {
        const std::int32_t runs = state.ValidRuns[group][period];
        // The divisor is the cell's own count of valid runs, not the number of ended runs: a sum
        // of 12 over 4 valid runs gives 3. After the end the total is already an average and a
        // second division would shrink it. With no valid run the cell is copied undivided, and
        // hasRuns below keeps it out of the series.
        averages[group][period] =
            state.Ended || runs == 0 ? total[group][period] : total[group][period] / runs;
      }
    }
    const auto hasRuns = [&state](int group, int period) {
      return state.ValidRuns[group][period] > 0;
    };
    for (int group = 1; group <= kGroups; ++group) {
      figure.series.push_back(MeasureSeries(group, averages, hasRuns,
                                            std::string(kGroupNames[group]), false));
    }
    figures.push_back(std::move(figure));
  }
  return figures;
}

// Keeps the order of figures, series and values. Empty values and open axis ends are written as
// explicit nulls, so the keys are there in each object and each values array keeps its length.
nlohmann::json FiguresJson(const std::vector<PresenterFigure>& figures) {
  nlohmann::json list = nlohmann::json::array();
  for (const PresenterFigure& figure : figures) {
    nlohmann::json series = nlohmann::json::array();
    for (const FigureSeries& one : figure.series) {
      nlohmann::json values = nlohmann::json::array();
      for (const std::optional<double>& value : one.values)
        values.push_back(value ? nlohmann::json(*value) : nlohmann::json(nullptr));
      // Each inner pair begins with a string, which makes nlohmann build an object from the list
      // and not an array of arrays.
      series.push_back(
          {{"label", one.label}, {"colour", one.colour}, {"values", values}, {"faint", one.faint}});
    }
    list.push_back({{"title", figure.title},
                    {"kind", KindName(figure.kind)},
                    {"placesLabel", figure.placesLabel},
                    {"places", figure.places},
                    {"valueLabel", figure.valueLabel},
                    {"low", figure.low ? nlohmann::json(*figure.low) : nlohmann::json(nullptr)},
                    {"high", figure.high ? nlohmann::json(*figure.high) : nlohmann::json(nullptr)},
                    {"series", series},
                    {"note", figure.note}});
  }
  return list;
}

}  // namespace ct::web
