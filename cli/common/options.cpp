/*
 * Declares the shared command line with CLI11, checks what was typed and runs a tool inside one
 * error frame. Run options are first taken as plain text, so ReadRunOptions can check them after
 * parsing, including rules that span several options. RunTool scans argv for options without a
 * value, lets CLI11 parse it and only then calls body; the errors it catches become an exit
 * status. The text and option structs are bound by reference, so they must outlive the parse.
 */
#include "cli/common/options.h"

#include <cstdio>
#include <exception>
#include <limits>

#include <CLI/CLI.hpp>

#include "cli/common/interruption.h"
#include "cli/common/job_pool.h"
#include "cli/common/option_values.h"
#include "cli/common/output.h"
#include "common/job_set_settings.h"
#include "common/report/version.h"

namespace ct::cli {

using ct::report::kOutputFormatSetting;

Shard ParseShard(const std::string& text) {
  const std::string allowed = "allowed: K/N with 1 <= K <= N, e.g. 2/4";
  const auto slash = text.find('/');
  if (slash == std::string::npos)
    throw UsageError("--shard: '" + text + "' is not of the form K/N; " + allowed);
  const auto index = ReadDigits(text.substr(0, slash));
  const auto count = ReadDigits(text.substr(slash + 1));
  constexpr std::uint64_t kMostShards = std::numeric_limits<int>::max();
  // The limits also keep the casts below exact: the count is at most int's largest value and the
  // index at most the count. "4/4" passes, "0/4" and "5/4" do not.
  if (!index || !count || *count < 1 || *count > kMostShards || *index < 1 || *index > *count)
    throw UsageError("--shard: '" + text + "' is not a shard; " + allowed);
  return Shard{static_cast<int>(*index), static_cast<int>(*count)};
}

void AddRunOptions(CLI::App& app, RunOptionTexts& texts, const WholeSetting<int>& jobs,
                   std::string_view comparison, std::string_view statistics) {
  // Set before the option is declared, because capture_default_str copies the current text into
  // the help.
  texts.jobs = jobs.StandardText();
  app.add_option(std::string(jobs.option), texts.jobs, HelpText(jobs, Varies::ByJobSet, kJobsLook))
      ->capture_default_str();
  app.add_option(std::string(kSeedSetting.option), texts.seed,
                 "batch seed (default: from the clock; always reported)");
  app.add_option(std::string(kThreadsSetting.option), texts.threads,
                 "worker threads (default: all cores)");
  // K counts from 1 but jobs from 0: with 2/4 the shard runs jobs 1, 5, 9 and so on, those with j
  // mod 4 = 1.
  app.add_option("--shard", texts.shard,
                 "K/N: run only the jobs j (from 0) with j mod N = K-1 and write a partial "
                 "result for merge; needs " +
                     std::string(kSeedSetting.option));
  app.add_option(std::string(kOutputFormatSetting.option), texts.format,
                 kOutputFormatSetting.NamesJoined("|") +
                     " (default: " + kOutputFormatSetting.StandardText() + ")");
  app.add_option("--output", texts.output, "result file (default: standard output)");
  app.add_flag(
      "--compare", texts.compare,
      "add to the report " + std::string(comparison) + ", each mean with its sd and 95 % interval");
  app.add_option(std::string(kPrecisionSetting.option), texts.precision,
                 "run each combination's jobs in blocks until the half-width of the 95 % "
                 "interval of --statistic is at most this (" +
                     kPrecisionSetting.Allowed() + "), or --jobs have run");
  app.add_option("--statistic", texts.statistic,
                 "the statistic of --precision: " + std::string(statistics));
  app.add_option("--provenance", texts.provenance,
                 "folder to write the outputs into (the report as report.csv, .json or .txt, or "
                 "as the plain name --output gives), beside ro-crate-metadata.json, their "
                 "provenance as a Workflow Run RO-Crate: the program, its version, the command "
                 "line, the settings and each output's SHA-256; replay runs it again");
}

// Settings are checked one after another and the first refusal is thrown, so this order decides
// which error the user sees when several are wrong.
RunOptions ReadRunOptions(const RunOptionTexts& texts, const WholeSetting<int>& jobs) {
  RunOptions options;
  options.jobs = ReadOptionValue(jobs, texts.jobs);
  options.threads = texts.threads ? ReadOptionValue(kThreadsSetting, *texts.threads) : AllCores();
  options.sharded = texts.shard.has_value();
  if (options.sharded) {
    options.shard = ParseShard(*texts.shard);
    // Each shard is a run of its own; seeded from the clock, the shards would draw from different
    // seeds and not form one job set.
    if (!texts.seed) {
      throw UsageError("--shard: needs " + std::string(kSeedSetting.option) +
                       ", so that every shard draws from the same seed");
    }
    // A shard's partial result is JSON of its own kind; the report's forms come from merge.
    const std::string json = kOutputFormatSetting.NameOf(OutputFormat::Json);
    if (texts.format && *texts.format != json) {
      throw UsageError(std::string(kOutputFormatSetting.option) +
                       ": not allowed with --shard as '" + *texts.format +
                       "'; a shard writes its partial result as JSON; allowed: " + json +
                       ", or give " + std::string(kOutputFormatSetting.option) + " to merge");
    }
  }
  // A shard without --format leaves options.format at Table although it writes JSON, so readers
  // must look at sharded before format.
  if (texts.format) options.format = ReadOptionValue(kOutputFormatSetting, *texts.format);
  if (texts.precision || texts.statistic) {
    // Past these two checks both texts are present, which the dereferences below rely on.
    if (!texts.precision)
      throw UsageError("--statistic: needs --precision, the half-width aimed at");
    if (!texts.statistic)
      throw UsageError("--precision: needs --statistic, the statistic aimed at");
    if (options.sharded) {
      throw UsageError(std::string(kPrecisionSetting.option) +
                       ": not allowed with --shard: where a combination stops depends on all "
                       "its jobs, which no shard holds; run it whole, or give --jobs alone");
    }
    options.precision = ReadOptionValue(kPrecisionSetting, *texts.precision);
    // Only trimmed here; the name is not compared with the tool's statistics.
    options.statistic = std::string(Trimmed(*texts.statistic));
  }
  options.seed = texts.seed ? ReadOptionValue(kSeedSetting, *texts.seed) : ClockSeed();
  options.output = texts.output;
  options.compared = texts.compare;
  options.provenance = texts.provenance;
  return options;
}

CLI::App* AddMergeCommand(CLI::App& app, MergeOptions& options) {
  CLI::App* merge = app.add_subcommand(
      "merge", "Combines the partial results of all shards into the output of the unsharded run");
  merge->add_option("files", options.files, "partial result files, one per shard")->required();
  merge
      ->add_option(std::string(kOutputFormatSetting.option), options.format,
                   kOutputFormatSetting.NamesJoined("|"))
      ->capture_default_str();
  merge->add_option("--output", options.output, "result file (default: standard output)");
  return merge;
}

CLI::App* AddReplayCommand(CLI::App& app, ReplayOptions& options, std::string_view program) {
  CLI::App* replay = app.add_subcommand(
      "replay",
      "Runs again the run that --provenance recorded in FOLDER and says, in one line, "
      "whether every output is byte-identical to the one recorded: exit status 0 if "
      "so, 1 if not, 2 if FOLDER holds no crate of a run of " +
          std::string(program));
  replay->add_option("folder", options.folder, "a folder --provenance wrote")->required();
  return replay;
}

// CLI11 answers this flag by throwing a ParseError with exit code 0, which RunTool hands to
// app.exit to print.
void AddVersionFlag(CLI::App& app, std::string_view program) {
  app.set_version_flag("--version", std::string(program) + " " + std::string(report::kVersion));
}

namespace {

// An option given last, or followed by another option, has no value: CLI11 would say "1
// required TEXT missing" of the first, and take the other option as the value of the second
// ("--bias --jobs=3"). Both are refused, before CLI11 reads the line, naming the option that
// has no value. A value that starts with a dash but names no option ("-1") is the option's.
std::string WithoutValue(const std::string& option, const std::string& why) {
  return option + ": needs a value; " + why;
}

// Walks argv ahead of the parser, keeping in context the app or subcommand whose options apply at
// that point. It only refuses missing values; unknown options and words are passed over and left
// to CLI11.
void RefuseOptionsWithoutValues(const CLI::App& app, int argc, const char* const* argv) {
  const CLI::App* context = &app;
  // Cutting at '=' lets "--jobs=3" be recognised as --jobs, while "-1" matches no option and so
  // can be a value.
  const auto names = [&](const std::string& token) {
    const std::string name = token.substr(0, token.find('='));
    return name.starts_with("-") && context->get_option_no_throw(name) != nullptr;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string token = argv[i];
    // After "--" CLI11 takes the rest as positional arguments, so no option can lack a value
    // there.
    if (token == "--") return;
    // Only the first matching word switches the context; later words inside a subcommand are its
    // arguments, even one that reads "merge".
    if (context == &app && !token.starts_with("-")) {
      // With an empty filter get_subcommands lists the declared subcommands; without an argument
      // it would list the parsed ones, and nothing is parsed yet.
      for (const CLI::App* command : app.get_subcommands({}))
        if (command->get_name() == token) context = command;
      continue;
    }
    if (!token.starts_with("-")) continue;
    const std::size_t equals = token.find('=');
    const std::string name = token.substr(0, equals);
    const CLI::Option* option = context->get_option_no_throw(name);
    // Flags expect no items, so whatever follows one is read on its own.
    if (option == nullptr || option->get_items_expected_min() == 0) continue;
    if (equals != std::string::npos) {
      // "--jobs=" has its '=' at 6 and a size of 7, so nothing follows it.
      if (equals + 1 == token.size())
        throw UsageError(WithoutValue(name, "'" + token + "' gives none"));
      continue;
    }
    if (i + 1 == argc) throw UsageError(WithoutValue(token, "none follows it"));
    if (names(argv[i + 1])) {
      throw UsageError(WithoutValue(token, "'" + std::string(argv[i + 1]) +
                                               "', which follows it, is an option, not its value"));
    }
    // Without this step a value such as "merge" after --output would be taken for the subcommand.
    ++i;  // its value
  }
}

}  // namespace

// Body runs only after a successful parse, so it may rely on the bound option structs being
// filled. Its exceptions become the exit status, and returning normally gives 0.
int RunTool(std::string_view program, CLI::App& app, int argc, char** argv,
            const std::function<void()>& body) {
  const std::string name(program);
  InstallInterruptionHandlers(program);
  ReportClosedPipesAsErrors();
  const auto usage = [&](const std::string& line) {
    std::fprintf(stderr, "%s: %s (see %s --help for the options and their values)\n", name.c_str(),
                 PrintableText(line).c_str(), name.c_str());
    return kUsageExitCode;
  };
  try {
    RefuseOptionsWithoutValues(app, argc, argv);
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() == 0) return app.exit(error);  // --help, --version
    return usage(error.what());
  } catch (const UsageError& error) {
    return usage(error.what());
  }
  // Once a signal has asked the tool to stop, whatever failed after it failed because of it.
  const auto fail = [&](const std::exception& error, int status) {
    if (InterruptionRequested()) return ReportInterruption();
    std::fprintf(stderr, "%s: %s\n", name.c_str(), PrintableText(error.what()).c_str());
    return status;
  };
  // ClosedPipe, UsageError and WriteError derive from std::exception, so its handler must stay
  // last, or they would all end with status 1.
  try {
    body();
  } catch (const Interrupted&) {
    return ReportInterruption();
  } catch (const ClosedPipe&) {
    // A signal takes precedence over the closed pipe, so the status tells of the signal, not 141.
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
