// Both command-line tools as a user runs them: the same seed gives the same bytes
// whatever the threads and shards, merged shards give exactly the unsharded output, the
// seed stands in every result, and bad input is refused with exit status 2 and no file.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/cli/tool_run.h"
#include "tests/cli/tools_under_test.h"

namespace {

using ct::cli::testing::Args;
using ct::cli::testing::FileExists;
using ct::cli::testing::FreshFolder;
using ct::cli::testing::Join;
using ct::cli::testing::kClarvel;
using ct::cli::testing::kTamsel;
using ct::cli::testing::ReadFile;
using ct::cli::testing::RunTool;
using ct::cli::testing::Tool;
using ct::cli::testing::ToolRun;

// Tests on this fixture run once for each tool. RunJobSet puts the small job set first and the
// test's own options after it: --jobs 5 --bias 1%,5% and then, say, --seed 42.
class ToolTest : public testing::TestWithParam<Tool> {
 protected:
  ToolRun Run(const Args& arguments) const { return RunTool(GetParam().executable, arguments); }
  ToolRun RunJobSet(const Args& arguments) const {
    return Run(Join(GetParam().smallJobSet, arguments));
  }
};

// With several threads the jobs of the two combinations can finish in a different order from run
// to run, and the text must still match byte for byte.
TEST_P(ToolTest, SameSeedGivesByteIdenticalOutputWhateverTheThreads) {
  for (const std::string format : {"table", "csv", "json"}) {
    const ToolRun one = RunJobSet({"--seed", "42", "--threads", "1", "--format", format});
    const ToolRun two = RunJobSet({"--seed", "42", "--threads", "2", "--format", format});
    const ToolRun three = RunJobSet({"--seed", "42", "--threads", "3", "--format", format});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    // Without this, outputs that were all empty would pass as equal.
    EXPECT_FALSE(one.out.empty());
    EXPECT_EQ(one.out, two.out) << format;
    EXPECT_EQ(one.out, three.out) << format;
    // Another seed must change the output, or a tool that ignored --seed would pass the checks
    // above.
    const ToolRun otherSeed = RunJobSet({"--seed", "43", "--threads", "2", "--format", format});
    EXPECT_NE(one.out, otherSeed.out) << format;
  }
}

TEST_P(ToolTest, MergedShardsGiveExactlyTheUnshardedOutput) {
  const std::string folder = FreshFolder(GetParam().name + "-shards");
  // 5 jobs in 3 shards: jobs {0, 3}, {1, 4} and {2}.
  for (int k = 1; k <= 3; ++k) {
    // Shard k also runs on k threads, so neither the split nor the thread count may leave a trace
    // in the merged result.
    const ToolRun shard =
        RunJobSet({"--seed", "7", "--threads", std::to_string(k), "--shard",
                   std::to_string(k) + "/3", "--output", folder + "/part" + std::to_string(k)});
    ASSERT_EQ(shard.exitCode, 0) << shard.err;
  }
  for (const std::string format : {"table", "csv", "json"}) {
    const ToolRun whole = RunJobSet({"--seed", "7", "--format", format});
    const std::string merged = folder + "/merged." + format;
    // The parts are given out of order, 3, 1, 2, so the result may not depend on the order of the
    // files. The format is chosen only here: the same three parts serve for all three formats.
    const ToolRun merge = Run({"merge", folder + "/part3", folder + "/part1", folder + "/part2",
                               "--format", format, "--output", merged});
    ASSERT_EQ(merge.exitCode, 0) << merge.err;
    EXPECT_EQ(ReadFile(merged), whole.out) << format;
  }
}

// A shard's partial result is JSON, so --format json is what it writes anyway.
TEST_P(ToolTest, AShardTakesFormatJson) {
  const ToolRun plain = RunJobSet({"--seed", "3", "--shard", "2/3"});
  const ToolRun json = RunJobSet({"--seed", "3", "--shard", "2/3", "--format", "json"});
  ASSERT_EQ(json.exitCode, 0) << json.err;
  EXPECT_EQ(json.out, plain.out);
  EXPECT_EQ(nlohmann::json::parse(json.out).at("partial").at("shard"), 2);
}

// The first run has no --seed, so the test cannot know the value beforehand. It reads the seed
// from the result and feeds it back to get the same bytes.
TEST_P(ToolTest, SeedFromTheClockStandsInTheResultAndRepeatsTheRun) {
  const ToolRun first = RunJobSet({"--format", "json"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const auto json = nlohmann::json::parse(first.out);
  // Read as a 64-bit integer, since a double would round many seeds above 2^53 and the repeat
  // would then run with another one.
  const std::uint64_t seed = json.at("results").at(0).at("seed").get<std::uint64_t>();
  const ToolRun again = RunJobSet({"--format", "json", "--seed", std::to_string(seed)});
  EXPECT_EQ(again.out, first.out);

  const ToolRun csv = RunJobSet({"--format", "csv", "--seed", std::to_string(seed)});
  const std::string seedText = std::to_string(seed);
  // The commas on both sides make it a whole field: seed 12 is not found in ",123,".
  EXPECT_NE(csv.out.find(std::string(",").append(seedText).append(",")), std::string::npos);
  const ToolRun table = RunJobSet({"--seed", seedText});
  EXPECT_NE(table.err.find(std::string("seed ").append(seedText)), std::string::npos) << table.err;
}

TEST_P(ToolTest, MergeRefusesShardsThatDoNotMakeOneJobSet) {
  const std::string folder = FreshFolder(GetParam().name + "-bad-merge");
  const auto shard = [&](const std::string& seed, const std::string& k, const std::string& file) {
    ASSERT_EQ(RunJobSet({"--seed", seed, "--shard", k, "--output", folder + "/" + file}).exitCode,
              0);
  };
  shard("1", "1/2", "a1");
  shard("1", "2/2", "a2");
  // Differs from a2 in its seed alone, so the seed is what keeps it from joining a1.
  shard("2", "2/2", "b2");
  std::ofstream(folder + "/broken") << "{\"partial\": ";
  // The other tool's shard has seed 1 and number 2/2 to match a1, so the tool it came from is what
  // is wrong with it.
  const Tool& other = GetParam().name == "clarvel" ? kTamsel : kClarvel;
  ASSERT_EQ(RunTool(other.executable, Join(other.smallJobSet, {"--seed", "1", "--shard", "2/2",
                                                               "--output", folder + "/other2"}))
                .exitCode,
            0);

  // Each mixture and what its one line says.
  const std::vector<std::pair<Args, std::string>> cases = {
      {{"a1"}, "merge: shard 2/2 is missing;"},
      {{"a1", "a1", "a2"}, "a1': repeats shard 1;"},
      {{"a1", "b2"}, "b2': is of another batch: field seed is 2, the first file's 1;"},
      {{"a1", "broken"}, "broken': is not JSON;"},
      {{"a1", "other2"}, "other2': is a result of " + other.name + "-cli;"},
      {{"a1", "none"}, "none': cannot be read: No such file or directory;"},
  };
  // Where the expected text names a file it begins at the bare name, so the folder in front does
  // not matter. The second mixture holds both shards and still fails, for the repeat. No file
  // called none is ever made.
  for (const auto& [files, says] : cases) {
    Args arguments{"merge"};
    for (const std::string& file : files)
      arguments.push_back(folder + "/" + file);
    const std::string output = folder + "/merged";
    const ToolRun merge = Run(Join(arguments, {"--output", output}));
    EXPECT_EQ(merge.exitCode, 2) << files.back();
    EXPECT_NE(merge.err.find(says), std::string::npos) << merge.err;
    // One newline means the error is a single line, with no help text or second message after it.
    EXPECT_EQ(std::count(merge.err.begin(), merge.err.end(), '\n'), 1) << merge.err;
    EXPECT_FALSE(FileExists(output)) << files.back();
  }
}

TEST_P(ToolTest, HelpAndVersion) {
  const ToolRun help = Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--seed"), std::string::npos);
  EXPECT_NE(help.out.find("merge"), std::string::npos);
  const ToolRun version = Run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // The number is written out here, so a new version of the tools needs a change here too.
  EXPECT_NE(version.out.find(GetParam().name + "-cli 1.0.0"), std::string::npos) << version.out;
}

// googletest builds the test names from these, so a tool's name must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tools, ToolTest, testing::Values(kClarvel, kTamsel),
                         [](const testing::TestParamInfo<Tool>& info) { return info.param.name; });

struct BadInput {
  std::string name;
  const Tool* tool;
  Args arguments;
  // Looked for as plain text in the error, so a case may ask for more than the name: "--seed: ''"
  // also wants the empty value quoted.
  std::string option;  // the option the message must name
};

// googletest finds this by overload lookup and shows the case's name when a test fails; otherwise
// it would print the bytes of the struct.
void PrintTo(const BadInput& c, std::ostream* os) {
  *os << c.name;
}

class BadInputTest : public testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, ExitsWithTwoNamingTheOptionAndWritesNoFile) {
  const BadInput& c = GetParam();
  const std::string folder = FreshFolder("bad-" + c.name);
  const std::string output = folder + "/result";
  const std::string kept = folder + "/kept";
  std::ofstream(kept) << "earlier result\n";
  Args arguments = Join(c.tool->smallJobSet, c.arguments);
  // Cases about --output itself keep their own value; the others get a path in the folder, where a
  // file would show.
  if (std::find(arguments.begin(), arguments.end(), "--output") == arguments.end())
    arguments = Join(arguments, {"--output", output});
  const ToolRun run = RunTool(c.tool->executable, arguments);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find(c.option), std::string::npos) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_TRUE(run.out.empty());
  EXPECT_FALSE(FileExists(output));
  // The same bad option with an existing file as --output leaves the file as it was.
  const ToolRun again = RunTool(c.tool->executable, Join(arguments, {"--output", kept}));
  EXPECT_EQ(again.exitCode, 2);
  EXPECT_EQ(ReadFile(kept), "earlier result\n");
  // The file kept is the one entry that may remain. A result or a temporary file left beside it by
  // either run would make the count 2 or more.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1)
      << "a temporary file was left behind";
}

// A case should have one fault only. ShardBeyondCount and ShardAsCsv therefore give a seed, as a
// shard without one is itself refused. The lists 0.1,0 and pyramid,circle start with a good value,
// so checking the first entry alone would not do. Each name also goes into the test's name and its
// folder's, so it must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    testing::Values(
        BadInput{"UnknownOption", &kClarvel, {"--speed", "3"}, "--speed"},
        BadInput{"TurnoverAboveOne", &kClarvel, {"--turnover", "1.5"}, "--turnover"},
        BadInput{"TurnoverZeroInList", &kClarvel, {"--turnover", "0.1,0"}, "--turnover"},
        BadInput{"NegativeBias", &kClarvel, {"--bias", "-1"}, "--bias"},
        BadInput{"BiasPercentNotOffered", &kClarvel, {"--bias", "3%"}, "--bias"},
        BadInput{"UnknownShape", &kClarvel, {"--shape", "pyramid,circle"}, "--shape"},
        BadInput{"NoJobs", &kClarvel, {"--jobs", "0"}, "--jobs"},
        BadInput{"ShardBeyondCount", &kClarvel, {"--shard", "3/2", "--seed", "1"}, "--shard"},
        BadInput{"ShardWithoutSeed", &kClarvel, {"--shard", "1/2"}, "--shard"},
        BadInput{"ShardAsCsv",
                 &kTamsel,
                 {"--shard", "1/2", "--seed", "1", "--format", "csv"},
                 "--format"},
        BadInput{"NoPeriodLimit", &kClarvel, {"--max-periods", "0"}, "--max-periods"},
        BadInput{"UnknownFormat", &kClarvel, {"--format", "xml"}, "--format"},
        BadInput{"NoThreads", &kClarvel, {"--threads", "0"}, "--threads"},
        BadInput{"SeedNotANumber", &kClarvel, {"--seed", "abc"}, "--seed"},
        BadInput{
            "SeriesInMissingFolder", &kClarvel, {"--series", "/nonexistent/s.csv"}, "--series"},
        BadInput{
            "OutputInMissingFolder", &kClarvel, {"--output", "/nonexistent/r.txt"}, "--output"},
        BadInput{"OutputIsAFolder", &kTamsel, {"--output", "/tmp"}, "--output"},
        BadInput{"RateGivingNoOutgroup", &kTamsel, {"--rate", "2%"}, "--rate"},
        BadInput{"UnknownDistribution", &kTamsel, {"--dist", "bell,flat"}, "--dist"},
        BadInput{"NoRuns", &kTamsel, {"--runs", "0"}, "--runs"},
        BadInput{"TamselJobsNotANumber", &kTamsel, {"--jobs", "2x"}, "--jobs"},
        // An option given an empty value is refused like any other bad value.
        BadInput{"EmptySeed", &kClarvel, {"--seed", ""}, "--seed: ''"},
        BadInput{"EmptyThreads", &kTamsel, {"--threads", ""}, "--threads: ''"},
        BadInput{"EmptyShard", &kClarvel, {"--shard", "", "--seed", "1"}, "--shard: ''"},
        BadInput{"EmptyFormat", &kTamsel, {"--format", ""}, "--format: ''"},
        BadInput{"EmptyShape", &kClarvel, {"--shape", ""}, "--shape: ''"},
        BadInput{"EmptySeries", &kClarvel, {"--series", ""}, "--series: ''"},
        BadInput{"EmptyOutput", &kTamsel, {"--output", ""}, "--output: ''"}),
    [](const testing::TestParamInfo<BadInput>& info) { return info.param.name; });

// With a fixed seed: the men's bonus leaves fewer women at the top of the pyramid than
// no bonus does, while the bottom level, filled by hires, stays near one half.
TEST(ClarvelCli, BiasLowersTheWomensShareAtTheTopOfThePyramid) {
  const ToolRun run = RunTool(
      CT_CLARVEL_CLI, {"--bias", "0,5%", "--jobs", "6", "--seed", "11", "--format", "json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto results = nlohmann::json::parse(run.out).at("results");
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0]["settings"]["bias"], 0.0);
  // The results stand in the order of the --bias list, and 5% is reported as 4.58.
  EXPECT_EQ(results[1]["settings"]["bias"], 4.58);
  // Levels count from 1 and the array from 0, so index 7 is level 8, the top; the two checks below
  // make sure of its number and size.
  const auto topShare = [&](int c) {
    return results[c]["levels"][7]["women_share"]["mean"].get<double>();
  };
  EXPECT_EQ(results[0]["levels"][7]["level"], 8);
  EXPECT_EQ(results[0]["levels"][7]["size"], 10);
  EXPECT_LT(topShare(1), topShare(0) - 0.1);
  EXPECT_NEAR(results[1]["levels"][0]["women_share"]["mean"].get<double>(), 0.5, 0.1);
}

// The series holds one row per job, period and level, and each job's last period is the
// one at which the whole first staff has been replaced.
TEST(ClarvelCli, SeriesHoldsEveryPeriodOfEveryJob) {
  const std::string folder = FreshFolder("series");
  const ToolRun run = RunTool(CT_CLARVEL_CLI, {"--jobs", "3", "--seed", "5", "--format", "json",
                                               "--series", folder + "/series.csv"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto periods = nlohmann::json::parse(run.out)["results"][0]["periods"];
  const std::string series = ReadFile(folder + "/series.csv");
  const long rows = std::count(series.begin(), series.end(), '\n') - 1;
  // Three jobs times the mean number of periods is the sum of their periods, and each period has
  // eight rows, one per level. A mean of 50 would give 8 * 3 * 50 = 1200 rows, the header not
  // counted.
  EXPECT_EQ(static_cast<double>(rows), 8 * 3 * periods["mean"].get<double>());
  EXPECT_EQ(
      series.rfind("shape,bias,turnover,seed,job,period,level,size,women,mean_score,replaced\n", 0),
      0u);
  // The text ends in a newline at size - 1. Searching back from size - 2 skips it and finds the
  // one before the last row.
  const std::string lastRow = series.substr(series.rfind('\n', series.size() - 2) + 1);
  // Shape, bias and turnover were not given, so these are the defaults, followed by seed 5 and job
  // 2, the last of three counted from 0.
  EXPECT_EQ(lastRow.rfind("pyramid,4.58,0.15,5,2,", 0), 0u) << lastRow;
  EXPECT_NE(lastRow.find(",8,10,"), std::string::npos) << lastRow;
  // What follows the last comma is the replaced column with its newline. By the last period it has
  // reached 1424, the whole first staff.
  EXPECT_EQ(lastRow.substr(lastRow.rfind(',') + 1), "1424\n");
}

// Whatever numbers a merged file holds, every row of the table is whole: the numbers in
// full, each row on its own line.
TEST(TamselCli, TableRowsHoldNumbersOfAnySize) {
  const std::string folder = FreshFolder("huge-numbers");
  // Shard 1/1 is the whole job set as a partial result, a form the test can edit and hand back to
  // merge.
  const ToolRun shard = RunTool(CT_TAMSEL_CLI, {"--jobs", "2", "--runs", "3", "--seed", "5",
                                                "--shard", "1/1", "--format", "json"});
  ASSERT_EQ(shard.exitCode, 0) << shard.err;
  nlohmann::json partial = nlohmann::json::parse(shard.out);
  // Only the first of two jobs is changed, so the mean is (1e300 + a small score) / 2, about
  // 5e299, which gives the 5 and the zeros looked for below.
  partial["combinations"][0]["jobs"][0]["M"][0] = 1e300;
  std::ofstream(folder + "/part") << partial.dump();
  const ToolRun table = RunTool(CT_TAMSEL_CLI, {"merge", folder + "/part"});
  ASSERT_EQ(table.exitCode, 0) << table.err;
  // Ten rows, one per cell of the single combination, and two lines more. A row that lost its
  // newline would change the count.
  EXPECT_EQ(std::count(table.out.begin(), table.out.end(), '\n'), 2 + 10) << table.out;
  EXPECT_EQ(table.out.find('\0'), std::string::npos);
  EXPECT_NE(table.out.find("    1      1  5000000000000000"), std::string::npos) << table.out;
}

// A bias stops at 1000 points; a partial result may still hold any number, and its table shows
// it whole.
TEST(ClarvelCli, TableRowsHoldNumbersOfAnySize) {
  const std::string folder = FreshFolder("huge-scores");
  const ToolRun shard =
      RunTool(CT_CLARVEL_CLI, {"--jobs", "2", "--seed", "5", "--shard", "1/1", "--format", "json"});
  ASSERT_EQ(shard.exitCode, 0) << shard.err;
  nlohmann::json partial = nlohmann::json::parse(shard.out);
  // Both jobs get the same number, so their mean is that number; in one job alone it would come
  // out near half of it.
  for (auto& job : partial["combinations"][0]["jobs"])
    job["mean_score"][0] = 2.23e299;
  std::ofstream(folder + "/part") << partial.dump();
  const ToolRun table = RunTool(CT_CLARVEL_CLI, {"merge", folder + "/part"});
  ASSERT_EQ(table.exitCode, 0) << table.err;
  EXPECT_EQ(std::count(table.out.begin(), table.out.end(), '\n'), 3 + 8) << table.out;
  EXPECT_EQ(table.out.find('\0'), std::string::npos);
  // Level 1's mean score, 2.23e299, in full.
  EXPECT_NE(table.out.find("    2230000000000000146825953538661518410572214898869206"),
            std::string::npos)
      << table.out;
}

TEST(TamselCli, JsonHoldsTenCellsPerCombination) {
  const ToolRun run = RunTool(CT_TAMSEL_CLI, {"--jobs", "2", "--runs", "5", "--seed", "3", "--dist",
                                              "skew,bimodal", "--format", "json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto results = nlohmann::json::parse(run.out).at("results");
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1]["settings"]["dist"], "bimodal");
  EXPECT_EQ(results[1]["jobs"], 2);
  const auto& cells = results[0]["cells"];
  ASSERT_EQ(cells.size(), 10u);
  // Index 6 is the second cell of the second five, which pins the order of groups and periods.
  EXPECT_EQ(cells[6]["group"], 2);
  EXPECT_EQ(cells[6]["period"], 2);
  for (const auto& cell : cells) {
    EXPECT_LE(cell["valid_runs"].get<double>(), 5.0);
    EXPECT_GE(cell["M"]["mean"].get<double>(), 0.0);
    EXPECT_LE(cell["M"]["mean"].get<double>(), 7.0);
  }
  // Ingroup members are many in every period, so every run recalls some of them.
  EXPECT_EQ(cells[0]["valid_runs"], 5.0);
}

}  // namespace
