// The designs' cost beside the jobs they run: drawing a Sobol' design of ten settings, and
// its indices with 1000 bootstrap resamples for one statistic; Morris measures likewise.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/designs/draw_design.h"
#include "common/designs/morris_effects.h"
#include "common/designs/sobol_indices.h"

namespace {

using namespace ct::designs;

constexpr std::uint64_t kSeed = 2024;

std::vector<DesignFactor> TenFactors() {
  std::vector<DesignFactor> factors;
  for (int i = 0; i < 10; ++i)
    factors.push_back({std::string("x").append(std::to_string(i)), 0.0, 1.0});
  return factors;
}

// A statistic with effects of every size and an interaction.
std::vector<std::optional<double>> ValuesAt(const Design& design) {
  std::vector<std::optional<double>> values;
  for (std::size_t p = 0; p < design.points.points(); ++p) {
    const auto x = design.points.point(p);
    double f = x[0] * x[1];
    for (std::size_t i = 2; i < x.size(); ++i)
      f += std::sin(x[i]) / static_cast<double>(i);
    values.push_back(f);
  }
  return values;
}

Design Drawn(DesignKind kind, int samples) {
  return DrawDesign(DesignRequest{kind, TenFactors(), samples, 4, kSeed}).value();
}

void BM_SobolDesign(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(Drawn(DesignKind::Sobol, 4096));
}
BENCHMARK(BM_SobolDesign)->Unit(benchmark::kMillisecond);

void BM_SobolIndices(benchmark::State& state) {
  const Design design = Drawn(DesignKind::Sobol, 4096);
  const auto values = ValuesAt(design);
  for (auto _ : state)
    benchmark::DoNotOptimize(EstimateSobolIndices(design, values, {kSeed, 1000}));
}
BENCHMARK(BM_SobolIndices)->Unit(benchmark::kMillisecond);

void BM_MorrisEffects(benchmark::State& state) {
  const Design design = Drawn(DesignKind::Morris, 1000);
  const auto values = ValuesAt(design);
  for (auto _ : state)
    benchmark::DoNotOptimize(EstimateMorrisEffects(design, values, {kSeed, 1000}));
}
BENCHMARK(BM_MorrisEffects)->Unit(benchmark::kMillisecond);

}  // namespace
