/*
 * Reduces a statistic's values to elementary effects once, then takes the measures from that
 * table, first over each complete trajectory and then over each bootstrap resample. A resample is
 * only a list of trajectory indices, so no effect is computed twice. The rows of the table rely on
 * the order in which the design stores its points and steps.
 */
#include "common/designs/morris_effects.h"

#include <cmath>
#include <stdexcept>

#include "common/designs/bootstrap.h"

namespace ct::designs {

namespace {

// The elementary effects of the complete trajectories, k to a trajectory by factor.
struct Effects {
  std::size_t factors = 0;
  std::vector<double> values;

  // Needs at least one factor, since it divides by their number.
  std::size_t count() const { return values.size() / factors; }
  double at(std::size_t trajectory, std::size_t factor) const {
    return values[trajectory * factors + factor];
  }
};

// Incomplete trajectories leave no gap, so an index into the result counts complete trajectories
// and may differ from the design's own number.
Effects ElementaryEffects(const Design& design, std::span<const std::optional<double>> values) {
  const std::size_t k = design.factors.size();
  Effects effects;
  effects.factors = k;
  std::vector<double> row(k);
  for (std::size_t t = 0; t < design.groups; ++t) {
    const auto points = values.subspan(t * (k + 1), k + 1);
    bool complete = true;
    for (const std::optional<double>& value : points)
      complete = complete && value.has_value();
    if (!complete) continue;
    for (std::size_t s = 0; s < k; ++s) {
      const MorrisStep& step = design.steps[t * k + s];
      // Filed under the factor moved, not the step's place. Each factor moves once in a
      // trajectory, so the reused row is wholly overwritten. The change is signed: a fall from 5
      // to 3 on a change of -0.5 is an effect of 4.
      row[step.factor] = (*points[s + 1] - *points[s]) / step.change;
    }
    effects.values.insert(effects.values.end(), row.begin(), row.end());
  }
  return effects;
}

struct Measures {
  double mu = 0.0;
  double muStar = 0.0;
  std::optional<double> sigma;
};

// A factor's measures over the chosen trajectories (repeats allowed), at least one.
Measures MeasuresOf(const Effects& effects, std::size_t factor,
                    std::span<const std::size_t> chosen) {
  // Effects of 3 and -1 give mu 1, mu* 2 and sigma sqrt(8 / 1), about 2.83.
  const auto r = static_cast<double>(chosen.size());
  double sum = 0.0;
  double sizes = 0.0;
  for (const std::size_t t : chosen) {
    sum += effects.at(t, factor);
    sizes += std::fabs(effects.at(t, factor));
  }
  Measures measures{sum / r, sizes / r, std::nullopt};
  // A single trajectory would divide by r - 1 = 0, so sigma stays missing.
  if (chosen.size() >= 2) {
    double squares = 0.0;
    for (const std::size_t t : chosen) {
      const double deviation = effects.at(t, factor) - measures.mu;
      squares += deviation * deviation;
    }
    measures.sigma = std::sqrt(squares / (r - 1.0));
  }
  return measures;
}

}  // namespace

MorrisEffects EstimateMorrisEffects(const Design& design,
                                    std::span<const std::optional<double>> values,
                                    const Bootstrap& bootstrap) {
  if (design.kind != DesignKind::Morris)
    throw std::invalid_argument("Morris measures need a Morris design");
  // Checked before any value is read, because a subspan beyond the end is undefined behaviour.
  if (values.size() != design.points.points())
    throw std::invalid_argument("Morris measures need one value for each of the design's points");
  const std::size_t k = design.factors.size();
  MorrisEffects result;
  result.factors.resize(k);
  const Effects effects = ElementaryEffects(design, values);
  const std::size_t r = effects.count();
  result.trajectories = r;
  // The result still lists k factors, each with its estimates missing.
  if (r == 0) return result;

  // Choosing each trajectory once gives the estimates themselves through the same code as the
  // resamples; the loop below then reuses this list.
  std::vector<std::size_t> chosen(r);
  for (std::size_t t = 0; t < r; ++t)
    chosen[t] = t;
  std::vector<Measures> measures(k);
  for (std::size_t i = 0; i < k; ++i)
    measures[i] = MeasuresOf(effects, i, chosen);

  // One trajectory has nothing to resample: its measures stand without intervals.
  std::vector<std::vector<double>> mus(k);
  std::vector<std::vector<double>> muStars(k);
  std::vector<std::vector<double>> sigmas(k);
  const int resamples = r >= 2 ? bootstrap.resamples : 0;
  for (int b = 0; b < resamples; ++b) {
    // One draw serves all the factors, so a resample keeps or repeats whole trajectories.
    DrawResample(bootstrap.seed, static_cast<std::uint64_t>(b), r, chosen);
    for (std::size_t i = 0; i < k; ++i) {
      const Measures resampled = MeasuresOf(effects, i, chosen);
      mus[i].push_back(resampled.mu);
      muStars[i].push_back(resampled.muStar);
      // Two or more are chosen here, so sigma is present even when they are all the same
      // trajectory, and is then 0.
      if (resampled.sigma) sigmas[i].push_back(*resampled.sigma);
    }
  }
  for (std::size_t i = 0; i < k; ++i) {
    MorrisEffect& effect = result.factors[i];
    effect.mu = {measures[i].mu, PercentileInterval(mus[i])};
    effect.muStar = {measures[i].muStar, PercentileInterval(muStars[i])};
    // With one trajectory, sigma keeps neither value nor interval, while mu and mu* keep their
    // values.
    if (measures[i].sigma) effect.sigma = {measures[i].sigma, PercentileInterval(sigmas[i])};
  }
  return result;
}

}  // namespace ct::designs
