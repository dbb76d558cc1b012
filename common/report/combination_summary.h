// What a combination of jobs gave, across its jobs, for every row of the model's measures:
// each statistic once per job or at each place, with its 95 % interval, over the jobs that
// ended (a job stopped at a limit would show its places half-way through); with the
// comparison, each job less its twin at the same place over the pairs in which both ended,
// or within each job one place less another. The reports, their readers' checks and the
// page's plots are made from these summaries, computed from the jobs' values in job order.
#pragma once

#include <cstddef>
#include <vector>

#include "common/report/job_set_results.h"
#include "common/report/measures.h"
#include "common/report/summary.h"

namespace ct::report {

// A model whose jobs may stop before they end (at a period limit) says which ended.
template <class Model>
concept StopsUnfinished = requires(const typename Model::JobResult& job) {
  { Model::Finished(job) } -> std::convertible_to<bool>;
};

template <class Model>
bool JobFinished(const typename Model::JobResult& job) {
  if constexpr (StopsUnfinished<Model>) {
    return Model::Finished(job);
  } else {
    (void)job;
    return true;
  }
}

// The places of the comparison: the model's own where each job meets its twin; those of the
// other axes where one axis's places are contrasted within the job.
template <class Settings>
Places<Settings> ComparisonPlaces(const Places<Settings>& places, const ComparisonLook& look) {
  if (look.contrastAxis < 0) return places;
  Places<Settings> kept;
  kept.key = look.placesKey;
  for (std::size_t a = 0; a < places.rank; ++a) {
    if (static_cast<int>(a) != look.contrastAxis) kept.axes[kept.rank++] = places.axes[a];
  }
  return kept;
}

// A comparison place with the contrasted axis at `value`, as a place of the model's.
inline Place WithContrast(const Place& kept, const ComparisonLook& look, std::size_t rank,
                          int value) {
  Place place;
  std::size_t from = 0;
  for (std::size_t a = 0; a < rank; ++a)
    place.at[a] = static_cast<int>(a) == look.contrastAxis ? value : kept.at[from++];
  return place;
}

struct CombinationSummary {
  int unfinished = 0;
  bool any = false;  // some job ended: there are statistics
  // [row] for a statistic taken once per job, [place * rows + row] for one at each place.
  std::vector<Summary> perJob;
  std::vector<Summary> byPlace;
  // With the comparison: its pairs (with twins) and [place * rows + row] of its places.
  bool compared = false;
  int pairs = 0;
  std::vector<Summary> differences;
};

template <class Model>
CombinationSummary SummarizeCombination(
    const CombinationResults<typename Model::Settings, typename Model::JobResult>& combination) {
  using JobResult = typename Model::JobResult;
  const auto& schema = Model::kMeasures;
  const auto& rows = schema.rows;
  const auto& settings = combination.settings;
  CombinationSummary summary;
  std::vector<const JobResult*> ended;
  for (const JobResult& job : combination.jobs) {
    if (JobFinished<Model>(job)) {
      ended.push_back(&job);
    } else {
      ++summary.unfinished;
    }
  }
  summary.any = !ended.empty();
  std::vector<double> values;
  const auto across = [&](std::size_t count, auto&& valueOf) {
    values.resize(count);
    for (std::size_t i = 0; i < count; ++i)
      values[i] = valueOf(i);
    return Summarize(values);
  };
  summary.perJob.resize(rows.size());
  const int places = schema.places.Count();
  summary.byPlace.resize(static_cast<std::size_t>(places) * rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& row = rows[r];
    if (!row.perPlace) {
      summary.perJob[r] = across(
          ended.size(), [&](std::size_t i) { return row.value(*ended[i], settings, Place{}); });
      continue;
    }
    for (int p = 0; p < places; ++p) {
      const Place place = schema.places.At(p);
      summary.byPlace[static_cast<std::size_t>(p) * rows.size() + r] = across(
          ended.size(), [&](std::size_t i) { return row.value(*ended[i], settings, place); });
    }
  }
  if (!combination.compared) return summary;

  summary.compared = true;
  const ComparisonLook& look = schema.comparison;
  const Places<typename Model::Settings> kept = ComparisonPlaces(schema.places, look);
  summary.differences.resize(static_cast<std::size_t>(kept.Count()) * rows.size());
  // The jobs compared: with twins, the pairs in job order in which both ended.
  std::vector<std::size_t> pairs;
  if (look.contrastAxis < 0) {
    for (std::size_t job = 0; job < combination.jobs.size() && job < combination.twins.size();
         ++job) {
      if (JobFinished<Model>(combination.jobs[job]) && JobFinished<Model>(combination.twins[job]))
        pairs.push_back(job);
    }
    summary.pairs = static_cast<int>(pairs.size());
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& row = rows[r];
    if (!row.perPlace || !row.compared) continue;
    for (int p = 0; p < kept.Count(); ++p) {
      const Place place = kept.At(p);
      Summary& out = summary.differences[static_cast<std::size_t>(p) * rows.size() + r];
      if (look.contrastAxis < 0) {
        out = across(pairs.size(), [&](std::size_t i) {
          const std::size_t job = pairs[i];
          return row.value(combination.jobs[job], settings, place) -
                 row.value(combination.twins[job], settings, place);
        });
      } else {
        const Place minuend = WithContrast(place, look, schema.places.rank, look.minuend);
        const Place subtrahend = WithContrast(place, look, schema.places.rank, look.subtrahend);
        out = across(ended.size(), [&](std::size_t i) {
          return row.value(*ended[i], settings, minuend) -
                 row.value(*ended[i], settings, subtrahend);
        });
      }
    }
  }
  return summary;
}

}  // namespace ct::report
