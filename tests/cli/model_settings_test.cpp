// The models' settings beyond the windows' choices, as a user of the tools meets them: each
// value the model cannot take refused with one line naming the setting, each setting moving
// the numbers the way the model says, and a job set that gives one writing it in its files,
// its shards merging into exactly the unsharded report.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/cli/tool_run.h"
#include "tests/cli/tools_under_test.h"

namespace {

using ct::cli::testing::Args;
using ct::cli::testing::FreshFolder;
using ct::cli::testing::Join;
using ct::cli::testing::ReadFile;
using ct::cli::testing::RunTool;
using ct::cli::testing::ToolRun;
using nlohmann::json;

// One command line a tool must refuse, with everything it prints. The table of cases below fills
// it by position, so the order of the members matters. The executable is a bare pointer and is
// compared as one in the test, so a case must use kClarvelCli or kTamselCli and not spell the path
// itself.
struct Refusal {
  const char* name;
  const char* executable;
  Args arguments;
  const char* line;  // the whole of standard error
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Refusal; without it a failing case would be shown as raw bytes instead of by its name.
void PrintTo(const Refusal& c, std::ostream* os) {
  *os << c.name;
}

// Both macros expand at compile time, so the paths of the tools are fixed when the tests are
// built. As constants they are ready before the case tables below are filled at start-up.
const char* const kClarvelCli = CT_CLARVEL_CLI;
const char* const kTamselCli = CT_TAMSEL_CLI;

class SettingRefusal : public testing::TestWithParam<Refusal> {};

// A refusal is exit code 2, nothing on standard output and exactly the expected text on standard
// error. The text is compared whole, so a change to the wording of a message, or to the range it
// names, must be made in the tables below too.
TEST_P(SettingRefusal, IsOneLineNamingTheSetting) {
  const Refusal& c = GetParam();
  // Keeps the job set tiny, so that a value wrongly accepted fails the test quickly instead of
  // starting a long run. The runs option is added for the Tamsel tool alone. The comparison is of
  // pointers, not of text, and holds because the cases take their path from the same constant.
  const Args small =
      c.executable == kTamselCli ? Args{"--jobs", "1", "--runs", "1"} : Args{"--jobs", "1"};
  const ToolRun run = RunTool(c.executable, Join(small, c.arguments));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, c.line);
  EXPECT_TRUE(run.out.empty());
}

// The rate cases turn on rounding: 2% of 20 members is 0.4 and gives 0; 98% of 20 is 19.6 and
// gives 20, leaving no ingroup; 10% of 5 is 0.5, which halves-to-even takes down to 0. The memory
// case needs 10 periods times 20 members, 200 places, and offers 150. Where a list is given, only
// its bad entry is named. Each case's name becomes part of a test name, so it must be unique here
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingRefusal,
    testing::Values(
        Refusal{"TooFewMembers",
                kTamselCli,
                {"--members", "1"},
                "tamsel-cli: --members: '1' is not allowed; allowed: a whole number from 2 to "
                "20\n"},
        Refusal{"MembersBeyondTheTable",
                kTamselCli,
                {"--members", "21"},
                "tamsel-cli: --members: '21' is not allowed; allowed: a whole number from 2 to "
                "20\n"},
        Refusal{"PeriodsBeyondTheTable",
                kTamselCli,
                {"--periods", "26"},
                "tamsel-cli: --periods: '26' is not allowed; allowed: a whole number from 1 to "
                "25\n"},
        Refusal{"CapacityBeyondTheTable",
                kTamselCli,
                {"--capacity", "501"},
                "tamsel-cli: --capacity: '501' is not allowed; allowed: a whole number from 1 "
                "to 500\n"},
        Refusal{"MemoryTooSmallForARun",
                kTamselCli,
                {"--capacity", "150", "--periods", "10"},
                "tamsel-cli: --capacity: '150' is too small for a run of --periods 10 with "
                "--members 20, which may store 200 exemplars; allowed: a whole number from 200 "
                "to 500, or fewer --members or --periods\n"},
        Refusal{"RateGivingNoOutgroup",
                kTamselCli,
                {"--rate", "10%,2%"},
                "tamsel-cli: --rate: '2%' gives 0 of a period's 20 members to the outgroup, "
                "with --members 20; allowed: a percentage that gives it from 1 to 19 of them "
                "(rounded, halves to even)\n"},
        Refusal{"RateGivingNoOutgroupOfFewMembers",
                kTamselCli,
                {"--rate", "10%", "--members", "5"},
                "tamsel-cli: --rate: '10%' gives 0 of a period's 5 members to the outgroup, "
                "with --members 5; allowed: a percentage that gives it from 1 to 4 of them "
                "(rounded, halves to even)\n"},
        Refusal{"RateGivingNoIngroup",
                kTamselCli,
                {"--rate", "98%"},
                "tamsel-cli: --rate: '98%' gives 20 of a period's 20 members to the outgroup, "
                "with --members 20; allowed: a percentage that gives it from 1 to 19 of them "
                "(rounded, halves to even)\n"},
        Refusal{"RateAsAShare",
                kTamselCli,
                {"--rate", "0.15"},
                "tamsel-cli: --rate: '0.15' is not allowed; allowed: 5%, 10%, 20%, 40%, a "
                "percentage p with 0% < p < 100%, or a comma-separated list of them\n"},
        Refusal{"NoWeight",
                kTamselCli,
                {"--dist", "0/0/0/0/0/0/0"},
                "tamsel-cli: --dist: '0/0/0/0/0/0/0' is not allowed; allowed: bell, skew, "
                "bimodal, 7 weights of the categories 1 to 7, parted by '/', each from 0 to "
                "1000000 and not all 0, e.g. 1/2/4/6/4/2/1, or a comma-separated list of them\n"},
        Refusal{"ThreeWeights",
                kTamselCli,
                {"--dist", "bell,1/2/3"},
                "tamsel-cli: --dist: '1/2/3' is not allowed; allowed: bell, skew, bimodal, 7 "
                "weights of the categories 1 to 7, parted by '/', each from 0 to 1000000 and "
                "not all 0, e.g. 1/2/4/6/4/2/1, or a comma-separated list of them\n"},
        Refusal{"NoticingAboveOne",
                kTamselCli,
                {"--notice-extreme", "1.2"},
                "tamsel-cli: --notice-extreme: '1.2' is out of range; allowed: a chance p with "
                "0 <= p <= 1, e.g. 0.9, or a comma-separated list of them\n"},
        Refusal{"NegativeNoticing",
                kTamselCli,
                {"--notice-middle", "-0.5"},
                "tamsel-cli: --notice-middle: '-0.5' is out of range; allowed: a chance p with "
                "0 <= p <= 1, e.g. 0.5, or a comma-separated list of them\n"},
        Refusal{"LosingNotANumber",
                kTamselCli,
                {"--loss", "some"},
                "tamsel-cli: --loss: 'some' is out of range; allowed: a chance p with 0 <= p "
                "<= 1, e.g. 0.1, or a comma-separated list of them\n"},
        Refusal{"RecallAboveOne",
                kTamselCli,
                {"--recall-extreme", "0.9,2"},
                "tamsel-cli: --recall-extreme: '2' is out of range; allowed: a chance p with 0 "
                "<= p <= 1, e.g. 0.95, or a comma-separated list of them\n"},
        Refusal{"RecallEmpty",
                kTamselCli,
                {"--recall-middle", ""},
                "tamsel-cli: --recall-middle: '' is not a list; allowed: a chance p with 0 <= "
                "p <= 1, e.g. 0.75, or a comma-separated list of them\n"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// A prefix of its own keeps these test names apart from those of the instantiation above. Each bad
// shape breaks one rule alone: the first has 8 levels but adds up to 1425, one more than the staff
// of 1424; the second adds up to 1424 but leaves levels empty; the third adds up to 1424 with 7
// levels instead of 8.
INSTANTIATE_TEST_SUITE_P(
    ClarvelCases, SettingRefusal,
    testing::Values(
        Refusal{"LevelsNotFillingTheStaff",
                kClarvelCli,
                {"--shape", "500/350/200/150/100/74/40/11"},
                "clarvel-cli: --shape: '500/350/200/150/100/74/40/11' is not allowed; allowed: "
                "pyramid, rectangle, 8 head-counts from level 1 up, parted by '/', each at "
                "least 1 and adding up to 1424, e.g. 500/350/200/150/100/74/40/10, or a "
                "comma-separated list of them\n"},
        Refusal{"AnEmptyLevel",
                kClarvelCli,
                {"--shape", "pyramid,1417/7/0/0/0/0/0/0"},
                "clarvel-cli: --shape: '1417/7/0/0/0/0/0/0' is not allowed; allowed: pyramid, "
                "rectangle, 8 head-counts from level 1 up, parted by '/', each at least 1 and "
                "adding up to 1424, e.g. 500/350/200/150/100/74/40/10, or a comma-separated "
                "list of them\n"},
        Refusal{"SevenLevels",
                kClarvelCli,
                {"--shape", "510/350/200/150/100/74/40"},
                "clarvel-cli: --shape: '510/350/200/150/100/74/40' is not allowed; allowed: "
                "pyramid, rectangle, 8 head-counts from level 1 up, parted by '/', each at "
                "least 1 and adding up to 1424, e.g. 500/350/200/150/100/74/40/10, or a "
                "comma-separated list of them\n"},
        Refusal{"HiringChanceAboveOne",
                kClarvelCli,
                {"--hire-women", "1.5"},
                "clarvel-cli: --hire-women: '1.5' is out of range; allowed: a chance p with 0 "
                "<= p <= 1, e.g. 0.5, or a comma-separated list of them\n"},
        Refusal{"NoSpreadOfScores",
                kClarvelCli,
                {"--score-sd", "10,0"},
                "clarvel-cli: --score-sd: '0' is out of range; allowed: a number s with 0 < s "
                "<= 1000000, e.g. 10, or a comma-separated list of them\n"},
        Refusal{"MeanBeyondTheScale",
                kClarvelCli,
                {"--score-mean", "2e6"},
                "clarvel-cli: --score-mean: '2e6' is out of range; allowed: a number from "
                "-1000000 to 1000000, e.g. 50, or a comma-separated list of them\n"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// Gives the report's array of results, one for each combination of the listed settings, in the
// order the tests index them. A report without that array throws, which GoogleTest counts as a
// failure of the calling test.
json JsonReport(const char* executable, const Args& arguments) {
  const ToolRun run = RunTool(executable, Join(arguments, {"--format", "json"}));
  // EXPECT and not ASSERT, since ASSERT returns without a value and so cannot stand in a function
  // that gives one back. The tool's own message is shown, and parsing its output then fails as
  // well.
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return json::parse(run.out).at("results");
}

// Levels count from 1 as in the report, so level 8 is read at index 7. The mean must be a number:
// for a combination with no finished job it is null, and the conversion would throw.
double LevelMean(const json& result, int level, const char* statistic) {
  return result["levels"][level - 1][statistic]["mean"].get<double>();
}

// Hires are women more often: the bottom level, which hiring fills, holds more of them.
TEST(ClarvelSettings, MoreWomenHiredRaiseTheBottomLevelsWomensShare) {
  // The two chances are two combinations of one job set, so their jobs have different seeds and
  // the results can only be compared with a margin. The fixed seed makes the outcome the same on
  // every run.
  const json results =
      JsonReport(kClarvelCli, {"--hire-women", "0.5,0.7", "--jobs", "6", "--seed", "11"});
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0]["settings"]["hire_women"], 0.5);
  EXPECT_EQ(results[1]["settings"]["hire_women"], 0.7);
  // The chances lie 0.2 apart; asking for half of that leaves room for chance and for women
  // leaving the level by promotion.
  EXPECT_GT(LevelMean(results[1], 1, "women_share"), LevelMean(results[0], 1, "women_share") + 0.1);
  EXPECT_NEAR(LevelMean(results[1], 1, "women_share"), 0.7, 0.1);
}

// Every score is drawn as its deviate times the sd plus the mean: on the same job seeds (each
// job set's first combination) a larger mean shifts every level's mean score by the difference
// and leaves every promotion, so every share, as it was; a larger sd spreads the scores, and
// the best of them rise to the top.
TEST(ClarvelSettings, TheScoresMeanShiftsThemAndTheirSdSpreadsTheLevels) {
  const Args jobSet{"--jobs", "3", "--seed", "4"};
  // Three separate runs, not one list of means: job seeds depend on the combination's number, so a
  // second mean in a list would draw other scores and the exact comparisons below would fail.
  const json standard = JsonReport(kClarvelCli, jobSet)[0];
  const json higher = JsonReport(kClarvelCli, Join(jobSet, {"--score-mean", "60"}))[0];
  const json wider = JsonReport(kClarvelCli, Join(jobSet, {"--score-sd", "20"}))[0];
  EXPECT_EQ(higher["settings"]["score_mean"], 60.0);
  for (int level = 1; level <= 8; ++level) {
    SCOPED_TRACE(level);
    // Exact equality is meant: with the same people promoted, the shares come from the same
    // head-counts. The mean scores below get a tolerance, since adding the mean to each score
    // rounds differently.
    EXPECT_EQ(LevelMean(higher, level, "women_share"), LevelMean(standard, level, "women_share"));
    EXPECT_NEAR(LevelMean(higher, level, "mean_score"),
                LevelMean(standard, level, "mean_score") + 10.0, 1e-9);
  }
  // The distance between the mean scores of the top level and the bottom one, which a shift of all
  // scores leaves alone and a wider spread increases.
  const auto spread = [](const json& result) {
    return LevelMean(result, 8, "mean_score") - LevelMean(result, 1, "mean_score");
  };
  EXPECT_GT(spread(wider), 1.5 * spread(standard));
}

// The shapes are their head-counts: the pyramid's given as numbers is the pyramid, byte for
// byte; other head-counts are the levels' sizes.
TEST(ClarvelSettings, HeadCountsAreTheLevelsSizes) {
  // CSV is used because it writes the shape in every row: equal output shows that the head-counts
  // are also reported under the name pyramid, not just simulated alike.
  const Args common{"--jobs", "2", "--seed", "3", "--format", "csv"};
  const ToolRun named = RunTool(kClarvelCli, Join({"--shape", "pyramid"}, common));
  const ToolRun counted =
      RunTool(kClarvelCli, Join({"--shape", "500/350/200/150/100/74/40/10"}, common));
  // Checking the first run is enough: had the second been refused, its empty output would differ
  // from the first one's.
  ASSERT_EQ(named.exitCode, 0) << named.err;
  EXPECT_EQ(counted.out, named.out);
  // A shape that has no name, with 1403 + 7 x 3 = 1424 people, so it fills the staff exactly. It
  // is reported by its head-counts, as given.
  const json results =
      JsonReport(kClarvelCli, {"--shape", "1403/3/3/3/3/3/3/3", "--jobs", "2", "--seed", "3"});
  EXPECT_EQ(results[0]["settings"]["shape"], "1403/3/3/3/3/3/3/3");
  EXPECT_EQ(results[0]["levels"][0]["size"], 1403);
  EXPECT_EQ(results[0]["levels"][7]["size"], 3);
}

// The cells hold all periods of group 1 and then all of group 2, the outgroup. Both numbers count
// from 1: with 5 periods there are 10 cells, and group 2 in period 5 is at (2 - 1) x 5 + 5 - 1 =
// 9.
double CellMean(const json& result, int group, int period, const char* statistic) {
  // Taken from the report and not assumed to be 5, because the periods setting changes it; half
  // the cells belong to each group.
  const int periods = static_cast<int>(result["cells"].size()) / 2;
  return result["cells"][(group - 1) * periods + period - 1][statistic]["mean"].get<double>();
}
// Finds the cell as CellMean does, but this number stands in the cell itself and not under a mean.
double ValidRuns(const json& result, int group, int period) {
  const int periods = static_cast<int>(result["cells"].size()) / 2;
  return result["cells"][(group - 1) * periods + period - 1]["valid_runs"].get<double>();
}

// More outgroup members leave more of its exemplars in memory, so it is seen as more
// differentiated: 15 % (3 of 20) lies between the window's 10 % and 20 %.
TEST(TamselSettings, AnOutgroupOfFifteenPercentLiesBetweenTenAndTwenty) {
  // The rates give 2, 3 and 4 outgroup members of 20, so neighbours differ by a single member; the
  // 100 runs in each of 4 jobs average out enough chance for their order to show.
  const json results = JsonReport(
      kTamselCli, {"--rate", "10%,15%,20%", "--runs", "100", "--jobs", "4", "--seed", "8"});
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[1]["settings"]["rate"], "15%");
  // Period 5 is the last of a standard run, when memory has had the longest time to fill.
  EXPECT_LT(CellMean(results[0], 2, 5, "Pd"), CellMean(results[1], 2, 5, "Pd"));
  EXPECT_LT(CellMean(results[1], 2, 5, "Pd"), CellMean(results[2], 2, 5, "Pd"));
}

// Noticed less often, fewer exemplars are stored: the outgroup recalls nothing in more runs
// and is seen as less differentiated.
TEST(TamselSettings, LowerNoticingChancesLeaveTheOutgroupLessSeen) {
  // Two lists of two values make four combinations, the list given last changing fastest. Result 0
  // has both chances high, result 3 both halved, and result 1 only the middle one halved.
  const json results =
      JsonReport(kTamselCli, {"--notice-extreme", "0.9,0.45", "--notice-middle", "0.5,0.25",
                              "--runs", "100", "--jobs", "4", "--seed", "9"});
  ASSERT_EQ(results.size(), 4u);  // (0.9, 0.5), (0.9, 0.25), (0.45, 0.5), (0.45, 0.25)
  EXPECT_EQ(results[0]["settings"]["notice_extreme"], 0.9);
  // Valid runs are read in period 1, when just one period's members can have been stored and an
  // outgroup with nothing to recall is likeliest. Halving both chances must cost more than 10 of
  // the 100 runs; halving the middle one alone, checked last, need only cost some.
  EXPECT_LT(ValidRuns(results[3], 2, 1), ValidRuns(results[0], 2, 1) - 10);
  EXPECT_LT(CellMean(results[3], 2, 5, "Pd"), CellMean(results[0], 2, 5, "Pd"));
  EXPECT_LT(ValidRuns(results[1], 2, 1), ValidRuns(results[0], 2, 1));
}

// Recalled more often and lost less often, the memory yields more: the outgroup is missing in
// fewer runs.
TEST(TamselSettings, RecallAndLossMoveWhatIsRecalled) {
  // Only the loss has two values, so there are two combinations, and both recall chances are the
  // same in each. The difference measured below therefore comes from the loss.
  const json results =
      JsonReport(kTamselCli, {"--loss", "0.1,0.6", "--recall-middle", "0.75", "--recall-extreme",
                              "0.95", "--runs", "200", "--jobs", "3", "--seed", "10"});
  ASSERT_EQ(results.size(), 2u);
  // Result 1 has the higher loss, 0.6 against 0.1; the margin of 20 is a tenth of the 200 runs in
  // a job.
  EXPECT_LT(ValidRuns(results[1], 2, 1), ValidRuns(results[0], 2, 1) - 20);
}

// A run of more periods has a cell for each of them in the report, and its memory keeps
// growing: the ingroup is seen more differentiated in period 8 than in period 5.
TEST(TamselSettings, PeriodsPerRunAreTheReportsCells) {
  // With 10 members a rate of 20% gives 2 to the outgroup, well inside the allowed 1 to 9.
  const json results = JsonReport(kTamselCli, {"--periods", "8", "--members", "10", "--rate", "20%",
                                               "--runs", "100", "--jobs", "3", "--seed", "12"});
  // Two groups of 8 periods each. The last cell, index 15, is therefore group 2 in period 8, which
  // the check of its period below confirms.
  ASSERT_EQ(results[0]["cells"].size(), 16u);
  EXPECT_EQ(results[0]["settings"]["periods"], 8);
  EXPECT_EQ(results[0]["settings"]["members"], 10);
  EXPECT_EQ(results[0]["cells"][15]["period"], 8);
  EXPECT_GT(CellMean(results[0], 1, 8, "Pd"), CellMean(results[0], 1, 5, "Pd"));
}

// The window's three populations are their weights: bell given as its weights is bell.
TEST(TamselSettings, WeightsOfANamedPopulationAreThatPopulation) {
  // The same seed for both runs, so the outputs can be equal only if the weights lead to the same
  // draws and the report gives the population the same name.
  const Args common{"--jobs", "2", "--runs", "10", "--seed", "3", "--format", "csv"};
  const ToolRun named = RunTool(kTamselCli, Join({"--dist", "bell"}, common));
  const ToolRun weighed =
      RunTool(kTamselCli, Join({"--dist", "0.05/0.1/0.2/0.3/0.2/0.1/0.05"}, common));
  ASSERT_EQ(named.exitCode, 0) << named.err;
  EXPECT_EQ(weighed.out, named.out);
  // All the weight on category 6: every member recalled stands there.
  const json results = JsonReport(
      kTamselCli, {"--dist", "0/0/0/0/0/3/0", "--jobs", "1", "--runs", "5", "--seed", "3"});
  // Weights are relative, so a lone 3 means the same as a lone 1, yet the report repeats them as
  // given. The mean and variance below can be compared exactly, since every recalled value is the
  // same whole number.
  EXPECT_EQ(results[0]["settings"]["dist"], "0/0/0/0/0/3/0");
  EXPECT_EQ(CellMean(results[0], 1, 5, "M"), 6.0);
  EXPECT_EQ(CellMean(results[0], 1, 5, "Var"), 0.0);
}

// A job set that gives settings beyond the usual ones. Its arguments must leave out the shard,
// output and format options, which the test adds itself. The name serves as folder name and test
// name at once.
struct ShardedCase {
  const char* name;
  const char* executable;
  Args arguments;
  const char* header;  // the CSV's first line, with the settings given at its end
};

void PrintTo(const ShardedCase& c, std::ostream* os) {
  *os << c.name;
}

// Each case runs its job set once in two shards and once whole for every format, so the cases keep
// their jobs few.
class GivenSettings : public testing::TestWithParam<ShardedCase> {};

// Written in every form and read back from the shards' records: the merge gives the unsharded
// report byte for byte.
TEST_P(GivenSettings, AreWrittenAndMergedFromTheShards) {
  const ShardedCase& c = GetParam();
  // A folder for each case, so that the shard files of the two tools cannot be mixed up.
  const std::string folder = FreshFolder(std::string("given-") + c.name);
  std::vector<std::string> parts;
  for (const char* shard : {"1/2", "2/2"}) {
    // The first character of the shard's text numbers the file, so 1/2 is written to part1; this
    // works while shard numbers have one digit.
    parts.push_back(folder + "/part" + std::string(1, shard[0]));
    const ToolRun run =
        RunTool(c.executable, Join(c.arguments, {"--shard", shard, "--output", parts.back()}));
    // Stops the test here, as the merge below needs both files.
    ASSERT_EQ(run.exitCode, 0) << run.err;
  }
  for (const char* format : {"csv", "json", "table"}) {
    SCOPED_TRACE(format);
    const ToolRun whole = RunTool(c.executable, Join(c.arguments, {"--format", format}));
    // The merge is told no settings at all, only the files and the format. Whatever the report
    // says of the settings must come from the records, and a setting missing there would show up
    // as a difference.
    const ToolRun merged = RunTool(c.executable, {"merge", parts[0], parts[1], "--format", format});
    ASSERT_EQ(merged.exitCode, 0) << merged.err;
    EXPECT_EQ(merged.out, whole.out);
    if (std::string(format) == "csv") {
      // The header is checked on the unsharded report alone; the merged one has just been compared
      // with it.
      EXPECT_EQ(whole.out.substr(0, whole.out.find('\n')), c.header);
    }
  }
}

// Columns for given settings follow the usual ones: hire_women and score_sd in the first case,
// notice_middle and periods in the second. The rate adds none, having a column already. Comparing
// adds the pairs and the differences at the very end.
INSTANTIATE_TEST_SUITE_P(
    Cases, GivenSettings,
    testing::Values(
        ShardedCase{"clarvel",
                    kClarvelCli,
                    {"--hire-women", "0.3,0.7", "--score-sd", "12", "--jobs", "3", "--seed", "5",
                     "--compare"},
                    "shape,bias,turnover,seed,jobs,periods_mean,periods_sd,periods_ci95,"
                    "periods_min,periods_max,level,size,women_share_mean,women_share_sd,"
                    "women_share_ci95,mean_score_mean,mean_score_sd,mean_score_ci95,max_periods,"
                    "hire_women,score_sd,unfinished,pairs,women_share_difference_mean,"
                    "women_share_difference_sd,women_share_difference_ci95,"
                    "mean_score_difference_mean,mean_score_difference_sd,"
                    "mean_score_difference_ci95"},
        ShardedCase{"tamsel",
                    kTamselCli,
                    {"--rate", "15%", "--notice-middle", "0.3", "--periods", "7", "--runs", "5",
                     "--jobs", "3", "--seed", "5"},
                    "rate,dist,runs,seed,jobs,group,period,M_mean,M_sd,M_ci95,Pd_mean,Pd_sd,"
                    "Pd_ci95,Var_mean,Var_sd,Var_ci95,valid_runs,notice_middle,periods"}),
    [](const testing::TestParamInfo<ShardedCase>& info) { return std::string(info.param.name); });

// A record that leaves a setting out holds its standard value; one whose lists are not of the
// length its settings' places give is refused, naming the list.
TEST(GivenSettings, ARecordWithoutTheSettingTakesTheStandardValue) {
  const std::string folder = FreshFolder("records");
  // One shard that covers the whole job set gives the raw record on standard output, where the
  // test can alter it before merging.
  const Args jobSet{"--jobs", "2", "--runs", "5", "--seed", "6", "--shard", "1/1"};
  const ToolRun given = RunTool(kTamselCli, Join(jobSet, {"--periods", "5", "--loss", "0.1"}));
  const ToolRun standard = RunTool(kTamselCli, jobSet);
  ASSERT_EQ(standard.exitCode, 0) << standard.err;
  EXPECT_EQ(given.out, standard.out);  // the standard values, given, are not written

  json partial = json::parse(standard.out);
  // Changes the setting alone: the record now claims 6 periods while its lists still have the
  // length for 5, so the two no longer agree.
  partial["combinations"][0]["settings"]["periods"] = 6;
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the tool reads it.
  std::ofstream(folder + "/longer") << partial.dump();
  const ToolRun refused = RunTool(kTamselCli, {"merge", folder + "/longer"});
  EXPECT_EQ(refused.exitCode, 2);
  // M is the list named, by its full path in the record, so a user can find the place.
  EXPECT_NE(refused.err.find("combinations[0].jobs[0].M"), std::string::npos) << refused.err;

  // Back to the true number, but now written out where the tool had left it out. The merge must
  // treat both alike.
  partial["combinations"][0]["settings"]["periods"] = 5;
  std::ofstream(folder + "/same") << partial.dump();
  const ToolRun merged = RunTool(kTamselCli, {"merge", folder + "/same"});
  // The same job set without shards. Neither this nor the merge names a format, so both print the
  // default one and can be compared as text.
  const ToolRun whole = RunTool(kTamselCli, {"--jobs", "2", "--runs", "5", "--seed", "6"});
  ASSERT_EQ(merged.exitCode, 0) << merged.err;
  EXPECT_EQ(merged.out, whole.out);
}

}  // namespace
