// What clarvel-cli writes. The report: for each combination the settings, the seed, the
// number of jobs, how many of them were stopped at the period limit, the periods per job and,
// per level, its size, the women's share at the end of the job and the mean score, each as
// mean and sd across the finished jobs. The series (--series),
// the trajectory behind the charts: one CSV row per combination, job, period and level with
// the settings, the seed, the job, the period, the level, its size, the number of women, the
// mean score and the replaced count after that period.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/clarvel/clarvel_job.h"
#include "cli/common/job_set.h"
#include "cli/common/output.h"
#include "organisation/model/organisation.h"

namespace ct::cli::clarvel {

using ClarvelCombinationResults = CombinationResults<ClarvelSettings, ClarvelJobResult>;

// The measures of one period, for the series.
struct ClarvelPeriodRecord {
  int period = 0;
  std::array<int, kLevels + 1> women{};
  std::array<double, kLevels + 1> meanScore{};
  int replaced = 0;
};

// The series of a job set. Each job's periods go into a vector of its own, reserved for the
// usual length of a job just before it starts, so that recording hardly ever allocates while
// the job runs.
class ClarvelSeries {
 public:
  ClarvelSeries() = default;  // closed: records nothing
  // Opens the file at once, so that an unwritable one is reported before any job runs.
  ClarvelSeries(const std::string& path, const JobSet<ClarvelSettings>& jobSet);

  bool IsOpen() const { return output_.has_value(); }

  // The observer of job j of combination c; called on that job's worker just before it runs.
  auto PeriodObserver(int combination, int job) {
    const auto c = static_cast<std::size_t>(combination);
    std::vector<ClarvelPeriodRecord>& periods = periods_[c][static_cast<std::size_t>(job)];
    periods.reserve(ExpectedPeriods(combinations_[c]));
    return [&periods](const ct::organisation::Organisation& org) {
      periods.push_back(
          ClarvelPeriodRecord{org.PeriodNo, org.FemaleCount, org.MeanScore, org.ReplacedCount});
    };
  }

  // Writes the rows of every job run here to the temporary file; Publish puts it in place.
  void Write(std::uint64_t seed);
  void Publish();

 private:
  // A job usually ends within a few dozen periods.
  static std::size_t ExpectedPeriods(const ClarvelSettings& settings) {
    return std::min<std::size_t>(16 + static_cast<std::size_t>(12.0 / settings.leaveChance),
                                 static_cast<std::size_t>(settings.maxPeriods));
  }

  std::optional<AtomicOutput> output_;
  std::vector<ClarvelSettings> combinations_;
  std::vector<std::vector<std::vector<ClarvelPeriodRecord>>> periods_;  // [c][job][period]
};

struct ClarvelReport {
  using Series = ClarvelSeries;
  static Series OpenSeries(const ClarvelOptions& options, const JobSet<ClarvelSettings>& jobSet);

  static constexpr std::string_view kCsvHeader =
      "shape,bias,turnover,seed,jobs,periods_mean,periods_sd,periods_min,periods_max,"
      "level,size,women_share_mean,women_share_sd,mean_score_mean,mean_score_sd,max_periods,"
      "unfinished\n";
  static void WriteTableBlock(std::ostream& out, std::uint64_t seed,
                              const ClarvelCombinationResults& combination);
  static void WriteCsvRows(std::ostream& out, std::uint64_t seed,
                           const ClarvelCombinationResults& combination);
  static nlohmann::json JsonFields(const ClarvelCombinationResults& combination);
};

}  // namespace ct::cli::clarvel
