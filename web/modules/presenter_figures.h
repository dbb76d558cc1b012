// The running job's numbers as a presenter view's large plots draw them: for each chart of
// the window a figure with its title, its axes (what each names, the value axis's range where
// the chart's scale fixes it), and its series in the chart's own colours, made from the same
// numbers the charts are drawn from. The page only draws them (web/site/window/presenter.js).
// Tamsel2's figures also show the averages over the runs so far, as they build up.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "organisation/model/organisation.h"
#include "perception/model/job_state.h"
#include "perception/model/population_distributions.h"
#include "perception/model/tamsel2_job_state.h"

namespace ct::web {

// How a figure stands: bars along the levels (top level first), a stack of them, dots along
// the levels, bars grouped by category, or lines over the periods.
enum class FigureKind { LevelBars, LevelStack, LevelDots, CategoryBars, PeriodLines };

struct FigureSeries {
  std::string label;
  std::string colour;  // #rrggbb, the chart's
  std::vector<std::optional<double>> values;  // one per place along the figure; none: no point
  bool faint = false;  // drawn lighter behind the others (Tamsel2's run in hand)
};

struct PresenterFigure {
  std::string title;
  FigureKind kind = FigureKind::LevelBars;
  std::string placesLabel;          // "Level", "Category", "Period"
  std::vector<std::string> places;  // in the order drawn
  std::string valueLabel;
  std::optional<double> low;  // the value axis's range where the chart fixes it
  std::optional<double> high;
  std::vector<FigureSeries> series;
  std::string note;
};

std::vector<PresenterFigure> ClarvelFigures(const organisation::Organisation& org,
                                            organisation::Shape shape);
std::vector<PresenterFigure> Tamsel1Figures(const perception::JobState& state,
                                            perception::PopulationDistribution shown);
std::vector<PresenterFigure> Tamsel2Figures(const perception::batch::BatchJobState& state,
                                            perception::PopulationDistribution shown);

nlohmann::json FiguresJson(const std::vector<PresenterFigure>& figures);

}  // namespace ct::web
