// A command-line tool made of the shared steps: read the command line, run the job set (or
// one shard of it) on worker threads, and write the report or the shard's partial result;
// or merge the shards' partial results into the report of the whole job set. A tool plugs in
// through one traits struct of types and static functions, checked by CommandLineTool.
#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "cli/common/job_memory.h"
#include "cli/common/job_pool.h"
#include "cli/common/option_values.h"
#include "cli/common/options.h"
#include "cli/common/output.h"
#include "cli/common/partial_result.h"
#include "common/report/partial_result_text.h"
#include "common/report/report.h"

namespace ct::cli {

// A tool's traits: the job pool's, the partial results' and the report's parts, and its own
// command line. AddOptions declares its options on the tool's command line (the run options
// among them, where they belong in its --help); ReadJobSet checks them and makes the
// combinations in the order they are run and reported; OpenSeries opens whatever the tool
// records period by period (NoSeries if nothing), before any job runs.
template <class T>
concept CommandLineTool = JobRunner<T> && RecordedTool<T> && ct::report::ReportedTool<T> &&
    requires(CLI::App& app, typename T::Options& options, const typename T::Options& given,
             const JobSet<typename T::Settings>& jobSet) {
  { T::kDescription } -> std::convertible_to<std::string_view>;
  T::AddOptions(app, options);
  { T::ReadJobSet(given) } -> std::same_as<JobSet<typename T::Settings>>;
  { T::OpenSeries(given, jobSet) } -> std::same_as<typename T::Series>;
  requires ToolSeries<typename T::Series>;
  {T::FindStatistic(std::string_view())};
};

// A SOURCE_DATE_EPOCH that gives no time is refused before anything runs, as reproducible
// builds ask.
inline void RefuseBadReportTime() {
  if (const auto refusal = ct::report::SourceDateEpochRefusal()) throw UsageError(*refusal);
}

// Runs the job set the command line asks for and writes its results: the report, or for one
// shard its partial result. Both outputs are opened before any job runs, so an unwritable
// file is reported at once; both are written in full before either is put in place.
// The job set the options ask for, every option checked, its memory with what the front end
// holds of each job besides (frontEnd) among them; throws UsageError naming the first one that
// is not allowed.
template <CommandLineTool Tool>
JobSet<typename Tool::Settings> CheckedJobSet(const typename Tool::Options& options,
                                              const FrontEndMemory& frontEnd = {}) {
  JobSet<typename Tool::Settings> jobSet = Tool::ReadJobSet(options);
  RefuseBadReportTime();
  const RunOptions& run = jobSet.run;
  if (run.precision && !Tool::FindStatistic(run.statistic)) {
    throw UsageError(
        setting_text::Refusal("--statistic", run.statistic, "is not allowed", Tool::kStatistics));
  }
  bool series = false;
  if constexpr (requires { options.series.has_value(); }) series = options.series.has_value();
  RefuseJobsBeyondMemory<Tool>(jobSet, series, frontEnd);
  return jobSet;
}

// The whole job set's results, its run watched by watch (the Python and R packages' own, which
// looks for their interrupts); throws ct::experiment::Stopped where the watch stopped it.
template <CommandLineTool Tool>
ToolResults<Tool> RunWholeJobSet(const JobSet<typename Tool::Settings>& jobSet,
                                 ct::experiment::RunWatch& watch) {
  return ct::experiment::RunJobSet<Tool>(jobSet.combinations, RunOf<Tool>(jobSet.run), watch);
}

// The report the tool writes for the options, without a shard: the text a binding returns,
// byte for byte what the tool writes for the same options.
template <CommandLineTool Tool>
std::string ReportText(const typename Tool::Options& options, ct::experiment::RunWatch& watch) {
  const JobSet<typename Tool::Settings> jobSet = CheckedJobSet<Tool>(options);
  return ct::report::FormatResults<Tool>(RunWholeJobSet<Tool>(jobSet, watch), jobSet.run.format);
}

template <CommandLineTool Tool>
void RunJobSet(const typename Tool::Options& options) {
  const JobSet<typename Tool::Settings> jobSet = CheckedJobSet<Tool>(options);
  const RunOptions& run = jobSet.run;
  AtomicOutput output("--output", run.output);
  typename Tool::Series series = Tool::OpenSeries(options, jobSet);
  if (run.ReportsSeed()) ReportSeed(Tool::kProgram, run.seed);

  const std::string progressLabel = std::string(Tool::kProgram) + " jobs";
  // Without a series, only the pool's look for a stop and its count of periods watch the
  // jobs; neither changes what a job draws.
  const ToolResults<Tool> results = series.IsOpen() ? RunJobs<Tool>(jobSet, progressLabel, series)
                                                    : RunJobs<Tool>(jobSet, progressLabel);
  series.Write(run.seed);
  output.Write(run.sharded ? ct::report::PartialResultText<Tool>(run.shard, run.jobs, results)
                           : ct::report::FormatResults<Tool>(results, run.format));
  const SignalsHeldBack held;
  StopIfInterrupted();
  output.Publish();
  series.Publish();
}

// The merge subcommand: the report of the whole job set, exactly as the unsharded run writes
// it, from the partial results of all its shards. The output is opened first, as a run's is.
template <CommandLineTool Tool>
void MergeResults(const MergeOptions& options) {
  const OutputFormat format = ReadOptionValue(ct::report::kOutputFormatSetting, options.format);
  RefuseBadReportTime();
  AtomicOutput output("--output", options.output);
  const ToolResults<Tool> results = MergePartialResults<Tool>(options.files);
  if (format == OutputFormat::Table) ReportSeed(Tool::kProgram, results.seed);
  output.Commit(ct::report::FormatResults<Tool>(results, format));
}

// A tool's command line: its options, and the merge subcommand with its own.
template <CommandLineTool Tool>
struct CommandLine {
  CommandLine() {
    AddVersionFlag(app, Tool::kProgram);
    Tool::AddOptions(app, options);
    merge = AddMergeCommand(app, mergeOptions);
  }
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  CLI::App app{std::string(Tool::kDescription), std::string(Tool::kProgram)};
  typename Tool::Options options;
  MergeOptions mergeOptions;
  const CLI::App* merge = nullptr;
};

// The whole of a tool's main().
template <CommandLineTool Tool>
int ToolMain(int argc, char** argv) {
  CommandLine<Tool> line;
  return RunTool(Tool::kProgram, line.app, argc, argv, [&] {
    if (*line.merge) {
      MergeResults<Tool>(line.mergeOptions);
    } else {
      RunJobSet<Tool>(line.options);
    }
  });
}

}  // namespace ct::cli
