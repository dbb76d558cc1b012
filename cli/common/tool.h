// A command-line tool of any model, made of the shared steps: read the command line (the
// model's settings as its schema makes them options, the run options, --series where the
// model records one), run the job set (or one shard of it) on worker threads, and write the
// report or the shard's partial result; or merge the shards' partial results into the report
// of the whole job set. A model's tool is its package's declarations and nothing more.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

#include "cli/common/job_pool.h"
#include "cli/common/option_values.h"
#include "cli/common/options.h"
#include "cli/common/output.h"
#include "cli/common/partial_result.h"
#include "cli/common/schema_options.h"
#include "common/experiment/model_figures.h"
#include "common/experiment/partial_result_text.h"
#include "common/experiment/period_series.h"
#include "common/report/model_package.h"
#include "common/report/report.h"

namespace ct::cli {

using ct::report::Model;

// A tool's options as typed, with their standard values.
struct ToolOptions {
  SchemaOptionTexts settings;  // by the rows of the model's schema
  RunOptionTexts run;
  std::optional<std::string> series;  // none: no series
};

// The model's settings, the run options and --series where the model records one, in that
// order in --help.
template <Model Tool>
void AddToolOptions(CLI::App& app, ToolOptions& options) {
  AddSchemaOptions(app, Tool::kSchema, options.settings);
  AddRunOptions(app, options.run, Tool::kJobs, Tool::kComparison,
                Tool::kMeasures.StatisticsHelp());
  if constexpr (ct::experiment::RecordsSeries<Tool>)
    app.add_option("--series", options.series, std::string(Tool::kSeriesHelp));
}

// The job set the options ask for, every option checked; throws UsageError naming the first
// one that is not allowed.
template <Model Tool>
JobSet<typename Tool::Settings> CheckedJobSet(const ToolOptions& options) {
  JobSet<typename Tool::Settings> jobSet;
  jobSet.combinations = ReadSchemaOptions(Tool::kSchema, options.settings);
  jobSet.run = ReadRunOptions(options.run, Tool::kJobs);
  const std::optional<std::string>& series = options.series;
  if (series && (series->empty() || *series == "-" || series == options.run.output))
    throw UsageError("--series: '" + *series +
                     "' is not allowed; allowed: a file other than the --output file");
  const RunOptions& run = jobSet.run;
  if (run.precision && !ct::experiment::FindModelStatistic<Tool>(run.statistic)) {
    throw UsageError(setting_text::Refusal("--statistic", run.statistic, "is not allowed",
                                           Tool::kMeasures.StatisticsHelp()));
  }
  return jobSet;
}

// The series a tool writes where --series asks for one: opened at once, so that an unwritable
// file is reported before any job runs; written once every job has run, put in place last.
template <Model Tool>
class SeriesFile {
 public:
  SeriesFile(const ToolOptions& options, const JobSet<typename Tool::Settings>& jobSet) {
    if (!options.series) return;
    output_.emplace("--series", *options.series);
    series_.emplace(jobSet.combinations, jobSet.run.jobs);
  }

  bool IsOpen() const { return series_.has_value(); }
  auto PeriodObserver(int combination, int job) { return series_->PeriodObserver(combination, job); }
  void Write(std::uint64_t seed) {
    if (output_) output_->Write(series_->Text(seed));
  }
  void Publish() {
    if (output_) output_->Publish();
  }

 private:
  std::optional<AtomicOutput> output_;
  std::optional<ct::experiment::PeriodSeries<Tool>> series_;
};

// The whole job set's results, its run watched by watch (the Python and R packages' own, which
// looks for their interrupts); throws ct::experiment::Stopped where the watch stopped it.
template <Model Tool>
ToolResults<Tool> RunWholeJobSet(const JobSet<typename Tool::Settings>& jobSet,
                                 ct::experiment::RunWatch& watch) {
  return ct::experiment::RunJobSet<Tool>(jobSet.combinations, RunOf<Tool>(jobSet.run), watch);
}

// The report the tool writes for the options, without a shard: the text a binding returns,
// byte for byte what the tool writes for the same options.
template <Model Tool>
std::string ReportText(const ToolOptions& options, ct::experiment::RunWatch& watch) {
  const JobSet<typename Tool::Settings> jobSet = CheckedJobSet<Tool>(options);
  return ct::report::FormatResults<Tool>(RunWholeJobSet<Tool>(jobSet, watch), jobSet.run.format);
}

// Runs the job set the command line asks for and writes its results: the report, or for one
// shard its partial result. Both outputs are opened before any job runs, so an unwritable
// file is reported at once; both are written in full before either is put in place.
template <Model Tool>
void RunJobSet(const ToolOptions& options) {
  const JobSet<typename Tool::Settings> jobSet = CheckedJobSet<Tool>(options);
  const RunOptions& run = jobSet.run;
  AtomicOutput output("--output", run.output);
  const auto runAndWrite = [&](auto& series) {
    if (run.ReportsSeed()) ReportSeed(Tool::kProgram, run.seed);
    const std::string progressLabel = std::string(Tool::kProgram) + " jobs";
    // Without a series, only the pool's look for a stop and its count of periods watch the
    // jobs; neither changes what a job draws.
    const ToolResults<Tool> results = series.IsOpen()
                                          ? RunJobs<Tool>(jobSet, progressLabel, series)
                                          : RunJobs<Tool>(jobSet, progressLabel);
    series.Write(run.seed);
    output.Write(run.sharded
                     ? ct::experiment::PartialResultText<Tool>(run.shard, run.jobs, results)
                     : ct::report::FormatResults<Tool>(results, run.format));
    const SignalsHeldBack held;
    StopIfInterrupted();
    output.Publish();
    series.Publish();
  };
  if constexpr (ct::experiment::RecordsSeries<Tool>) {
    SeriesFile<Tool> series(options, jobSet);
    runAndWrite(series);
  } else {
    NoSeries series;
    runAndWrite(series);
  }
}

// The merge subcommand: the report of the whole job set, exactly as the unsharded run writes
// it, from the partial results of all its shards. The output is opened first, as a run's is.
template <Model Tool>
void MergeResults(const MergeOptions& options) {
  const OutputFormat format = ReadOptionValue(ct::report::kOutputFormatSetting, options.format);
  AtomicOutput output("--output", options.output);
  const ToolResults<Tool> results = MergePartialResults<Tool>(options.files);
  if (format == OutputFormat::Table) ReportSeed(Tool::kProgram, results.seed);
  output.Commit(ct::report::FormatResults<Tool>(results, format));
}

// A tool's command line: its options, and the merge subcommand with its own.
template <Model Tool>
struct CommandLine {
  CommandLine() {
    AddVersionFlag(app, Tool::kProgram);
    AddToolOptions<Tool>(app, options);
    merge = AddMergeCommand(app, mergeOptions);
  }
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  CLI::App app{std::string(Tool::kDescription), std::string(Tool::kProgram)};
  ToolOptions options;
  MergeOptions mergeOptions;
  const CLI::App* merge = nullptr;
};

// The whole of a tool's main().
template <Model Tool>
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
