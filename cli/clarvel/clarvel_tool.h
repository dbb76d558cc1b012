// clarvel-cli's command line: Clarvel's settings as its schema makes them options (--shape,
// --bias and --turnover, each a comma-separated list, shape varying slowest, then bias, then
// turnover; --max-periods, the bound of every job), the run options both tools share and
// --series (see clarvel_series.h). With Clarvel's job set (organisation/job_set) these are
// clarvel-cli's traits.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/clarvel/clarvel_series.h"
#include "cli/common/job_memory.h"
#include "cli/common/options.h"
#include "cli/common/schema_options.h"
#include "organisation/job_set/clarvel_job_set.h"

namespace CLI {
class App;
}

namespace ct::cli::clarvel {

// clarvel-cli's own options as typed, with their standard values.
struct ClarvelOptions {
  SchemaOptionTexts settings;  // by the rows of Clarvel's schema
  RunOptionTexts run;
  std::optional<std::string> series;  // none: no series
};

struct ClarvelCommandLine {
  using Options = ClarvelOptions;
  using Series = ClarvelSeries;

  static constexpr std::string_view kDescription =
      "Runs whole Clarvel jobs (staffing, then periods until every member of the first "
      "staff has been replaced) and reports, for every combination of the settings, "
      "the periods per job and each level's size, women's share and mean score.";

  // Measured as job_memory.h says: 0.14 KB a job, 0.27 KB with its twin, 0.45 KB in a shard,
  // and with --series 54 KB a job of about 50 periods.
  static constexpr MemoryOfAJob kMemoryOfAJob{
      .result = 144, .twin = 121, .shardRecord = 305, .seriesPeriod = 1080};

  static void AddOptions(CLI::App& app, Options& options);
  static JobSet<ClarvelSettings> ReadJobSet(const Options& options);
  static Series OpenSeries(const Options& options, const JobSet<ClarvelSettings>& jobSet);
};

struct ClarvelTool : ct::organisation::ClarvelJobSet, ClarvelCommandLine {};

}  // namespace ct::cli::clarvel
