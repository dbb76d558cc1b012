// Every Clarvel job ends: a job that has not replaced the whole first staff after
// --max-periods periods is stopped, counted in every form of the report and left out of its
// statistics; a turnover at which most jobs would be stopped (or never end) is refused at
// once, naming the lowest turnover the limit allows; and jobs within the limit give the same
// numbers whatever the limit.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/cli/tool_run.h"
#include "tests/cli/tools_under_test.h"

namespace {

using namespace ct::cli::testing;
using nlohmann::json;

struct TooLow {
  std::string name;
  Args arguments;
  std::string refused;  // the turnover named
  std::string limit;
  std::string lowest;  // the lowest turnover the message allows
};

TEST(JobBound, ATurnoverThatWouldNotFinishIsRefusedNamingTheLowestAllowed) {
  const TooLow cases[] = {
      {"NeverEnds", {"--turnover", "1e-300"}, "1e-300", "100000", "7.63e-05"},
      {"NeverEndsInAList", {"--turnover", "0.15,1e-300"}, "1e-300", "100000", "7.63e-05"},
      {"SlowForASmallLimit",
       {"--turnover", "0.0001", "--max-periods", "1000"},
       "0.0001",
       "1000",
       "0.0076"},
  };
  for (const TooLow& c : cases) {
    const ToolRun run = RunTool(kClarvel.executable, Join(c.arguments, {"--seed", "1"}));
    EXPECT_EQ(run.exitCode, 2) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(
        run.err.find("--turnover: '" + c.refused + "' is too low for --max-periods " + c.limit),
        std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("allowed: a chance p with " + c.lowest + " <= p < 1"), std::string::npos)
        << run.err;
  }
  // The lowest turnover named is itself allowed.
  const ToolRun lowest = RunTool(kClarvel.executable, {"--turnover", "0.0076", "--max-periods",
                                                       "1000", "--jobs", "2", "--seed", "1"});
  EXPECT_EQ(lowest.exitCode, 0) << lowest.err;
}

// At turnover 0.04 about a third of the jobs need more than 200 periods.
const Args kSomeJobsStopped{"--turnover", "0.04", "--max-periods", "200", "--seed", "1"};

json Report(const Args& arguments) {
  const ToolRun run = RunTool(kClarvel.executable, Join(arguments, {"--format", "json"}));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return json::parse(run.out).at("results").at(0);
}

TEST(JobBound, StoppedJobsAreCountedInEveryFormAndLeftOutOfTheStatistics) {
  const Args arguments = Join(kSomeJobsStopped, {"--jobs", "10"});
  // Every job's raw result, from the partial result of the one shard of the job set.
  const ToolRun raw = RunTool(kClarvel.executable, Join(arguments, {"--shard", "1/1"}));
  ASSERT_EQ(raw.exitCode, 0) << raw.err;
  int stopped = 0;
  std::vector<double> periods;
  std::vector<double> topShares;
  const json partial = json::parse(raw.out);
  for (const json& job : partial["combinations"][0]["jobs"]) {
    if (job.value("unfinished", false)) {
      ++stopped;
      EXPECT_EQ(job["periods"], 200);
    } else {
      periods.push_back(job["periods"].get<double>());
      topShares.push_back(job["women"][7].get<double>() / 10.0);
    }
  }
  ASSERT_GT(stopped, 0);
  ASSERT_GT(periods.size(), 1u);
  const auto mean = [](const std::vector<double>& values) {
    double sum = 0.0;
    for (const double value : values)
      sum += value;
    return sum / static_cast<double>(values.size());
  };

  const json report = Report(arguments);
  EXPECT_EQ(report["jobs"], 10);
  EXPECT_EQ(report["unfinished"], stopped);
  EXPECT_EQ(report["settings"]["max_periods"], 200);
  EXPECT_DOUBLE_EQ(report["periods"]["mean"].get<double>(), mean(periods));
  EXPECT_EQ(report["periods"]["max"].get<double>(),
            *std::max_element(periods.begin(), periods.end()));
  EXPECT_DOUBLE_EQ(report["levels"][7]["women_share"]["mean"].get<double>(), mean(topShares));

  const ToolRun csv = RunTool(kClarvel.executable, Join(arguments, {"--format", "csv"}));
  EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')).substr(csv.out.find(",max_periods,unfinished")),
            ",max_periods,unfinished");
  const std::string lastRow = csv.out.substr(csv.out.rfind('\n', csv.out.size() - 2) + 1);
  EXPECT_EQ(lastRow.substr(lastRow.size() - 7), ",200," + std::to_string(stopped) + "\n");

  const ToolRun table = RunTool(kClarvel.executable, arguments);
  EXPECT_NE(table.out.find("; " + std::to_string(stopped) +
                           " stopped at the limit of 200 periods, left out of these statistics\n"),
            std::string::npos)
      << table.out;
}

TEST(JobBound, ShardsWithStoppedJobsMergeIntoTheUnshardedReport) {
  const std::string folder = FreshFolder("bound-shards");
  const Args arguments = Join(kSomeJobsStopped, {"--jobs", "10"});
  const Args otherLimit{"--turnover", "0.04", "--max-periods", "300",
                        "--seed",     "1",    "--jobs",        "10"};
  for (const std::string k : {"1", "2"}) {
    ASSERT_EQ(RunTool(kClarvel.executable,
                      Join(arguments, {"--shard", k + "/2", "--output", folder + "/part" + k}))
                  .exitCode,
              0);
  }
  const ToolRun merged = RunTool(
      kClarvel.executable, {"merge", folder + "/part1", folder + "/part2", "--format", "json"});
  ASSERT_EQ(merged.exitCode, 0) << merged.err;
  EXPECT_EQ(json::parse(merged.out)["results"][0], Report(arguments));
  // Shards of the same jobs with another limit are of another job set, the limit named.
  ASSERT_EQ(RunTool(kClarvel.executable,
                    Join(otherLimit, {"--shard", "2/2", "--output", folder + "/other2"}))
                .exitCode,
            0);
  const ToolRun mixed =
      RunTool(kClarvel.executable, {"merge", folder + "/part1", folder + "/other2"});
  EXPECT_EQ(mixed.exitCode, 2);
  EXPECT_NE(mixed.err.find("/other2': is of another batch: field "
                           "combinations[0].settings.max_periods is 300, the first file's 200;"),
            std::string::npos)
      << mixed.err;
}

// Job 0 of seed 6 needs more than 200 periods: with it alone there is nothing to average.
TEST(JobBound, ACombinationWithoutAFinishedJobHasNoStatistics) {
  const Args arguments{"--turnover", "0.04", "--max-periods", "200", "--seed", "6", "--jobs", "1"};
  const json report = Report(arguments);
  EXPECT_EQ(report["unfinished"], 1);
  EXPECT_TRUE(report["periods"]["mean"].is_null());
  EXPECT_TRUE(report["periods"]["max"].is_null());
  EXPECT_TRUE(report["levels"][0]["mean_score"]["mean"].is_null());
  EXPECT_TRUE(report["levels"][0]["mean_score"]["ci95"].is_null());
  EXPECT_EQ(report["levels"][0]["size"], 500);
  const ToolRun csv = RunTool(kClarvel.executable, Join(arguments, {"--format", "csv"}));
  EXPECT_NE(csv.out.find("\npyramid,4.58,0.04,6,1,,,,,,1,500,,,,,,,200,1\n"), std::string::npos)
      << csv.out;
  const ToolRun table = RunTool(kClarvel.executable, arguments);
  EXPECT_NE(table.out.find("periods per job: mean - ± -, sd -, min -, max -; 1 stopped"),
            std::string::npos)
      << table.out;
}

// The limit only stops jobs: those within it run exactly as without it.
TEST(JobBound, JobsWithinTheLimitGiveTheSameNumbersWhateverTheLimit) {
  const Args arguments{"--bias", "1%,5%", "--jobs", "8", "--seed", "9"};
  json usual = Report(arguments);
  json tight = Report(Join(arguments, {"--max-periods", "1000"}));
  ASSERT_EQ(usual["unfinished"], 0);
  ASSERT_EQ(tight["unfinished"], 0);
  EXPECT_EQ(usual["settings"]["max_periods"], 100000) << "the default";
  usual["settings"].erase("max_periods");
  tight["settings"].erase("max_periods");
  EXPECT_EQ(usual, tight);
}

}  // namespace
