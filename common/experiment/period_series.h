// What a model records period by period besides each job's result, the trajectory behind its
// charts (clarvel-cli's --series, the bindings' series): one record per period of every job,
// written as CSV rows once every job has run. Each job's periods go into a list of its own,
// reserved for the usual length of a job just before it starts, so that recording hardly ever
// allocates while the job runs.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ct::experiment {

// A model with a series: its record of one period (taken from the job's state after the
// period), the usual number of periods of a job, and the CSV's header and rows.
template <class M>
concept RecordsSeries = requires(const typename M::Scratch& state, const typename M::Settings& s,
                                 std::uint64_t seed, std::size_t job,
                                 const std::vector<typename M::PeriodRecord>& periods,
                                 std::string& out) {
  { M::RecordPeriod(state) } -> std::same_as<typename M::PeriodRecord>;
  { M::UsualPeriods(s) } -> std::convertible_to<std::size_t>;
  { M::SeriesHeader() } -> std::convertible_to<std::string>;  // ends with a newline
  M::AppendSeriesRows(out, s, seed, job, periods);
  { M::kSeriesHelp } -> std::convertible_to<std::string_view>;
};

template <RecordsSeries Model>
class PeriodSeries {
 public:
  PeriodSeries(const std::vector<typename Model::Settings>& combinations, int jobs)
      : combinations_(combinations),
        periods_(combinations.size(), std::vector<std::vector<typename Model::PeriodRecord>>(
                                          static_cast<std::size_t>(jobs))) {}

  bool IsOpen() const { return true; }

  // The observer of job j of combination c; called on that job's worker just before it runs.
  auto PeriodObserver(int combination, int job) {
    const auto c = static_cast<std::size_t>(combination);
    auto& periods = periods_[c][static_cast<std::size_t>(job)];
    periods.reserve(Model::UsualPeriods(combinations_[c]));
    return [&periods](const typename Model::Scratch& state) {
      periods.push_back(Model::RecordPeriod(state));
    };
  }

  // The rows of every job run, combination by combination, job by job.
  std::string Text(std::uint64_t seed) const {
    std::string out = Model::SeriesHeader();
    for (std::size_t c = 0; c < combinations_.size(); ++c) {
      for (std::size_t job = 0; job < periods_[c].size(); ++job)
        Model::AppendSeriesRows(out, combinations_[c], seed, job, periods_[c][job]);
    }
    return out;
  }

 private:
  std::vector<typename Model::Settings> combinations_;
  std::vector<std::vector<std::vector<typename Model::PeriodRecord>>> periods_;  // [c][job]
};

}  // namespace ct::experiment
