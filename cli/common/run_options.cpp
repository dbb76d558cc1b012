/*
 * Turns the run options from typed text into checked values in two steps. CLI11 fills the strings
 * of a RunOptionTexts during parsing, and ReadRunOptions converts them afterwards, taking an empty
 * string as "not given". Rules that span several options can therefore be checked together, once
 * everything typed is known.
 */
#include "cli/common/run_options.h"

#include <CLI/CLI.hpp>

#include "cli/common/job_pool.h"
#include "cli/common/job_seed.h"
#include "cli/common/option_values.h"
#include "cli/common/usage_error.h"

namespace ct::cli {

// The options keep references to the strings in texts, so texts must stay in place until app has
// parsed.
void AddRunOptions(CLI::App& app, RunOptionTexts& texts, const std::string& defaultJobs) {
  // Has to be set before capture_default_str, which copies the current value into the help.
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
    // Checked before ClockSeed can fill the gap below: shards started separately would each take
    // their own clock seed and not form one batch.
    if (texts.seed.empty())
      throw UsageError("--shard: needs --seed, so that every shard draws from the same seed");
    if (!texts.format.empty())
      throw UsageError(
          "--format: not allowed with --shard, which writes a partial result; "
          "give --format to merge");
  }
  // With --shard the text is empty here, so format becomes Table; that is why ReportsSeed must
  // test sharded as well.
  options.format = ParseOutputFormat(texts.format.empty() ? "table" : texts.format);
  options.seed = texts.seed.empty() ? ClockSeed() : ParseSeed(texts.seed);
  options.output = texts.output;
  return options;
}

}  // namespace ct::cli
