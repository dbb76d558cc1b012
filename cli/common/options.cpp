#include "cli/common/options.h"

#include <cstdio>
#include <exception>

#include <CLI/CLI.hpp>

#include "cli/common/interruption.h"
#include "cli/common/job_pool.h"
#include "cli/common/option_values.h"
#include "cli/common/output.h"
#include "cli/common/version.h"

namespace ct::cli {

OutputFormat ParseOutputFormat(const std::string& text) {
  if (text == "table") return OutputFormat::Table;
  if (text == "csv") return OutputFormat::Csv;
  if (text == "json") return OutputFormat::Json;
  throw UsageError("--format: '" + text + "' is not allowed; allowed: table, csv, json");
}

Shard ParseShard(const std::string& text) {
  const std::string allowed = "allowed: K/N with 1 <= K <= N, e.g. 2/4";
  const auto slash = text.find('/');
  if (slash == std::string::npos)
    throw UsageError("--shard: '" + text + "' is not of the form K/N; " + allowed);
  const auto index = ParseWholeNumber(text.substr(0, slash));
  const auto count = ParseWholeNumber(text.substr(slash + 1));
  if (!index || !count || *count < 1 || *index < 1 || *index > *count)
    throw UsageError("--shard: '" + text + "' is not a shard; " + allowed);
  return Shard{static_cast<int>(*index), static_cast<int>(*count)};
}

void AddRunOptions(CLI::App& app, RunOptionTexts& texts, const std::string& defaultJobs) {
  texts.jobs = defaultJobs;
  app.add_option("--jobs", texts.jobs, "jobs per combination")->capture_default_str();
  app.add_option("--seed", texts.seed, "batch seed (default: from the clock; always reported)");
  app.add_option("--threads", texts.threads, "worker threads (default: all cores)");
  app.add_option("--shard", texts.shard,
                 "K/N: run only the jobs j (from 0) with j mod N = K-1 and write a partial "
                 "result for merge; needs --seed");
  app.add_option("--format", texts.format, "table|csv|json (default: table)");
  app.add_option("--output", texts.output, "result file (default: standard output)");
}

RunOptions ReadRunOptions(const RunOptionTexts& texts) {
  RunOptions options;
  options.jobs = ParseCount("--jobs", texts.jobs, 100'000'000);
  options.threads =
      texts.threads.empty() ? AllCores() : ParseCount("--threads", texts.threads, 1024);
  options.sharded = !texts.shard.empty();
  if (options.sharded) {
    options.shard = ParseShard(texts.shard);
    if (texts.seed.empty())
      throw UsageError("--shard: needs --seed, so that every shard draws from the same seed");
    // A shard's partial result is JSON of its own kind; the report's forms come from merge.
    if (!texts.format.empty() && texts.format != "json")
      throw UsageError("--format: not allowed with --shard as '" + texts.format +
                       "'; a shard writes its partial result as JSON; allowed: json, or give "
                       "--format to merge");
  }
  options.format = ParseOutputFormat(texts.format.empty() ? "table" : texts.format);
  options.seed = texts.seed.empty() ? ClockSeed() : ParseSeed(texts.seed);
  options.output = texts.output;
  return options;
}

CLI::App* AddMergeCommand(CLI::App& app, MergeOptions& options) {
  CLI::App* merge = app.add_subcommand(
      "merge", "Combines the partial results of all shards into the output of the unsharded run");
  merge->add_option("files", options.files, "partial result files, one per shard")->required();
  merge->add_option("--format", options.format, "table|csv|json")->capture_default_str();
  merge->add_option("--output", options.output, "result file (default: standard output)");
  return merge;
}

void AddVersionFlag(CLI::App& app, std::string_view program) {
  app.set_version_flag("--version", std::string(program) + " " + std::string(kVersion));
}

int RunTool(std::string_view program, CLI::App& app, int argc, char** argv,
            const std::function<void()>& body) {
  const std::string name(program);
  InstallInterruptionHandlers(program);
  ReportClosedPipesAsErrors();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) return app.exit(error);  // --help, --version
    std::fprintf(stderr, "%s: %s (see %s --help for the options and their values)\n", name.c_str(),
                 error.what(), name.c_str());
    return kUsageExitCode;
  }
  // Once a signal has asked the tool to stop, whatever failed after it failed because of it.
  const auto fail = [&](const std::exception& error, int status) {
    if (InterruptionRequested()) return ReportInterruption();
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.what());
    return status;
  };
  try {
    body();
  } catch (const Interrupted&) {
    return ReportInterruption();
  } catch (const ClosedPipe&) {
    if (InterruptionRequested()) return ReportInterruption();
    return kClosedPipeExitCode;
  } catch (const UsageError& error) {
    return fail(error, kUsageExitCode);
  } catch (const WriteError& error) {
    return fail(error, kWriteFailedExitCode);
  } catch (const std::exception& error) {
    return fail(error, 1);
  }
  return 0;
}

}  // namespace ct::cli
