/*
 * Declares clarvel-cli's options and turns the typed texts into a job set and a series. AddOptions
 * binds the texts that parsing fills, ReadJobSet checks them, and OpenSeries then needs the job
 * set it returned.
 */
#include "cli/clarvel/clarvel_tool.h"

#include <CLI/CLI.hpp>

namespace ct::cli::clarvel {

using ct::organisation::ClarvelJobSet;

void ClarvelCommandLine::AddOptions(CLI::App& app, Options& options) {
  AddSchemaOptions(app, ClarvelJobSet::kSchema, options.settings);
  AddRunOptions(app, options.run, ClarvelJobSet::kJobs, ClarvelJobSet::kComparison,
                ClarvelJobSet::kStatistics);
  app.add_option("--series", options.series,
                 "CSV file of the trajectory: one row per combination, job, period and level");
}

JobSet<ClarvelSettings> ClarvelCommandLine::ReadJobSet(const Options& options) {
  JobSet<ClarvelSettings> jobSet;
  jobSet.combinations = ReadSchemaOptions(ClarvelJobSet::kSchema, options.settings);
  jobSet.run = ReadRunOptions(options.run, ClarvelJobSet::kJobs);
  // Tested only when --series was given, and here rather than in OpenSeries, so that a name equal
  // to the --output file is refused before the series opens its file.
  if (options.series &&
      (options.series->empty() || *options.series == "-" || options.series == options.run.output))
    throw UsageError("--series: '" + *options.series +
                     "' is not allowed; allowed: a file other than the --output file");
  return jobSet;
}

ClarvelSeries ClarvelCommandLine::OpenSeries(const Options& options,
                                             const JobSet<ClarvelSettings>& jobSet) {
  if (!options.series) return ClarvelSeries();
  return ClarvelSeries(*options.series, jobSet);
}

}  // namespace ct::cli::clarvel
