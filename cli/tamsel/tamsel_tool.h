// tamsel-cli's command line: Tamsel2's settings as its schema makes them options (--rate and
// --dist, each a comma-separated list, rate varying slowest; --runs) and the run options both
// tools share. With Tamsel2's job set (perception/job_set) these are tamsel-cli's traits; it
// records no series.
#pragma once

#include <string>
#include <string_view>

#include "cli/common/job_memory.h"
#include "cli/common/job_pool.h"
#include "cli/common/options.h"
#include "cli/common/schema_options.h"
#include "perception/job_set/tamsel_job_set.h"

namespace CLI {
class App;
}

namespace ct::cli::tamsel {

using ct::perception::TamselSettings;

// tamsel-cli's own options as typed, with their standard values.
struct TamselOptions {
  SchemaOptionTexts settings;  // by the rows of Tamsel2's schema
  RunOptionTexts run;
};

struct TamselCommandLine {
  using Options = TamselOptions;
  using Series = NoSeries;

  static constexpr std::string_view kDescription =
      "Runs whole Tamsel2 jobs (runs of 5 periods, the measures averaged over the "
      "runs) and reports, for every combination of the settings, M, Pd and Var of "
      "each group and period across the jobs.";

  // Measured as job_memory.h says: 0.52 KB a job, 1.1 KB in a shard.
  static constexpr MemoryOfAJob kMemoryOfAJob{.result = 528, .shardRecord = 620};

  static void AddOptions(CLI::App& app, Options& options);
  static JobSet<TamselSettings> ReadJobSet(const Options& options);
  static Series OpenSeries(const Options&, const JobSet<TamselSettings>&) { return {}; }
};

struct TamselTool : ct::perception::batch::TamselJobSet, TamselCommandLine {};

}  // namespace ct::cli::tamsel
