/*
 * Connects tamsel-cli's command line to its job set. AddOptions registers the options on the same
 * Options fields that ReadJobSet later reads, so the command line has to be parsed between the two
 * calls.
 */
#include "cli/tamsel/tamsel_tool.h"

#include <CLI/CLI.hpp>

namespace ct::cli::tamsel {

using ct::perception::batch::TamselJobSet;

void TamselCommandLine::AddOptions(CLI::App& app, Options& options) {
  AddSchemaOptions(app, TamselJobSet::kSchema, options.settings);
  AddRunOptions(app, options.run, TamselJobSet::kJobs, TamselJobSet::kComparison,
                TamselJobSet::kStatistics);
}

JobSet<TamselSettings> TamselCommandLine::ReadJobSet(const Options& options) {
  JobSet<TamselSettings> jobSet;
  jobSet.combinations = ReadSchemaOptions(TamselJobSet::kSchema, options.settings);
  jobSet.run = ReadRunOptions(options.run, TamselJobSet::kJobs);
  return jobSet;
}

}  // namespace ct::cli::tamsel
