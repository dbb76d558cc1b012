/*
 * Turns a statistic's values into sensitivity indices by running one estimator over lists of base
 * row numbers. Incomplete base rows are dropped first; the estimator then runs once over all kept
 * rows for the estimates and once per bootstrap resample for the intervals. Resampling picks whole
 * base rows, so the k + 2 values that belong together stay together.
 */
#include "common/designs/sobol_indices.h"

#include <stdexcept>

#include "common/designs/bootstrap.h"

namespace ct::designs {

namespace {

// The statistic's values of the complete base rows, k + 2 to a row in the design's order:
// A, B, then A_B^(0) .. A_B^(k-1).
struct BaseRows {
  std::size_t factors = 0;
  std::vector<double> values;

  std::size_t count() const { return values.size() / (factors + 2); }
  const double* row(std::size_t j) const { return values.data() + j * (factors + 2); }
};

BaseRows CompleteRows(const Design& design, std::span<const std::optional<double>> values) {
  BaseRows rows;
  rows.factors = design.factors.size();
  const std::size_t width = rows.factors + 2;
  rows.values.reserve(values.size());
  for (std::size_t j = 0; j < design.groups; ++j) {
    // subspan does not check its range, so values must hold groups * (k + 2) entries.
    const auto row = values.subspan(j * width, width);
    bool complete = true;
    for (const std::optional<double>& value : row)
      complete = complete && value.has_value();
    // One gap drops the whole row, since the estimators pair values within a row. Kept rows close
    // up, so their numbers may differ from the design's.
    if (!complete) continue;
    for (const std::optional<double>& value : row)
      rows.values.push_back(*value);
  }
  return rows;
}

// The indices over the chosen base rows (repeats allowed), into firstOrder and total; false
// where the statistic does not vary over them.
bool Indices(const BaseRows& rows, std::span<const std::size_t> chosen, double& variance,
             std::span<double> firstOrder, std::span<double> total) {
  const std::size_t k = rows.factors;
  const auto n = static_cast<double>(chosen.size());
  double sum = 0.0;
  for (const std::size_t j : chosen)
    sum += rows.row(j)[kSaltelliRowOfA] + rows.row(j)[kSaltelliRowOfB];
  const double mean = sum / (2.0 * n);
  double squares = 0.0;
  for (const std::size_t j : chosen) {
    const double a = rows.row(j)[kSaltelliRowOfA] - mean;
    const double b = rows.row(j)[kSaltelliRowOfB] - mean;
    squares += a * a + b * b;
  }
  // For A = {1, 3} and B = {2, 6} the mean is 3, squares is 4 + 1 + 0 + 9 = 14 and the variance 14
  // / 3.
  variance = squares / (2.0 * n - 1.0);
  // The negated test also catches a NaN variance; firstOrder and total are then left untouched.
  if (!(variance > 0.0)) return false;
  for (std::size_t i = 0; i < k; ++i) {
    double products = 0.0;
    double differences = 0.0;
    for (const std::size_t j : chosen) {
      const double* row = rows.row(j);
      const double a = row[kSaltelliRowOfA];
      const double mixed = row[kSaltelliFirstMixedRow + i];
      products += (row[kSaltelliRowOfB] - mean) * (mixed - a);
      differences += (a - mixed) * (a - mixed);
    }
    // Nothing is clamped, so a first-order estimate can fall below 0: with the values above and
    // mixed = {2, 3}, products is -1 and the index -0.5 / (14 / 3), about -0.107, while the total
    // is 0.25 / (14 / 3), about 0.054.
    firstOrder[i] = products / n / variance;
    total[i] = differences / (2.0 * n) / variance;
  }
  return true;
}

}  // namespace

SobolIndices EstimateSobolIndices(const Design& design,
                                  std::span<const std::optional<double>> values,
                                  const Bootstrap& bootstrap) {
  if (design.kind != DesignKind::Sobol)
    throw std::invalid_argument("Sobol' indices need a Sobol' design");
  if (values.size() != design.points.points())
    throw std::invalid_argument("Sobol' indices need one value for each of the design's points");
  const std::size_t k = design.factors.size();
  SobolIndices result;
  result.factors.resize(k);
  const BaseRows rows = CompleteRows(design, values);
  const std::size_t n = rows.count();
  result.baseRows = n;
  if (n < 2) return result;

  std::vector<std::size_t> chosen(n);
  for (std::size_t j = 0; j < n; ++j)
    chosen[j] = j;
  std::vector<double> firstOrder(k);
  std::vector<double> total(k);
  double variance = 0.0;
  const bool varies = Indices(rows, chosen, variance, firstOrder, total);
  // Set before the early return, so a statistic that does not vary still reports its variance,
  // unlike too few rows.
  result.variance = variance;
  if (!varies) return result;

  std::vector<std::vector<double>> resampledFirst(k);
  std::vector<std::vector<double>> resampledTotal(k);
  std::vector<double> first(k);
  std::vector<double> all(k);
  for (int b = 0; b < bootstrap.resamples; ++b) {
    // Reuses chosen, so the estimates over all rows must be finished before this loop.
    DrawResample(bootstrap.seed, static_cast<std::uint64_t>(b), n, chosen);
    double resampledVariance = 0.0;
    // A resample may repeat rows whose values are all equal; it is skipped for every factor, so
    // the lists can be shorter than the number of resamples.
    if (!Indices(rows, chosen, resampledVariance, first, all)) continue;
    for (std::size_t i = 0; i < k; ++i) {
      resampledFirst[i].push_back(first[i]);
      resampledTotal[i].push_back(all[i]);
    }
  }
  for (std::size_t i = 0; i < k; ++i) {
    result.factors[i].firstOrder = {firstOrder[i], PercentileInterval(resampledFirst[i])};
    result.factors[i].total = {total[i], PercentileInterval(resampledTotal[i])};
  }
  return result;
}

}  // namespace ct::designs
