// Runs that stop at a chosen precision: each combination's jobs run in blocks until the
// half-width of its statistic's 95 % interval is at most the target, or --jobs have run; the
// blocks and the stop depend on the seed and settings alone (the same bytes on 1 or 8
// threads), a combination's report is the one of a plain run of as many jobs, and what cannot
// be aimed at is refused in one line.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/experiment/precision.h"
#include "tests/cli/tool_run.h"
#include "tests/cli/tools_under_test.h"

namespace {

using namespace ct::cli::testing;
using nlohmann::json;

struct Aimed {
  const char* name;
  const Tool* tool;
  Args settings;
  std::string statistic;
  std::string target;
};

const Aimed kAimed[] = {
    {"ClarvelTopLevel",
     &kClarvel,
     {"--bias", "1%,5%", "--turnover", "0.3"},
     "women_share:8",
     "0.03"},
    {"ClarvelScores",
     &kClarvel,
     {"--shape", "rectangle", "--turnover", "0.3"},
     "mean_score:4",
     "0.2"},
    {"TamselOutgroupPd", &kTamsel, {"--rate", "20%,40%", "--runs", "30"}, "Pd:2:5", "0.01"},
};

Args AimedArgs(const Aimed& aimed, const std::string& jobs) {
  return Join(aimed.settings, {"--precision", aimed.target, "--statistic", aimed.statistic,
                               "--jobs", jobs, "--seed", "17"});
}

TEST(Precision, EachCombinationStopsOnceItsIntervalIsNarrowEnoughWhateverTheThreads) {
  for (const Aimed& aimed : kAimed) {
    const ToolRun one =
        RunTool(aimed.tool->executable,
                Join(AimedArgs(aimed, "5000"), {"--threads", "1", "--format", "json"}));
    ASSERT_EQ(one.exitCode, 0) << aimed.name << ": " << one.err;
    const ToolRun eight =
        RunTool(aimed.tool->executable,
                Join(AimedArgs(aimed, "5000"), {"--threads", "8", "--format", "json"}));
    EXPECT_EQ(one.out, eight.out) << aimed.name;
    const json report = json::parse(one.out);
    for (const json& result : report["results"]) {
      const json& precision = result["precision"];
      EXPECT_EQ(precision["statistic"], aimed.statistic) << aimed.name;
      EXPECT_TRUE(precision["reached"].get<bool>()) << aimed.name;
      EXPECT_LE(precision["ci95"].get<double>(), std::stod(aimed.target)) << aimed.name;
      EXPECT_GE(result["jobs"].get<int>(), ct::experiment::kJobsBeforeFirstLook)
          << aimed.name;  // no look before the minimum
      EXPECT_LT(result["jobs"].get<int>(), 5000) << aimed.name;
    }
  }
}

// A combination stopped after n jobs reports what a plain run of n jobs reports.
TEST(Precision, ACombinationsReportIsThatOfAPlainRunOfItsJobs) {
  for (const Aimed& aimed : kAimed) {
    const json report = json::parse(
        RunTool(aimed.tool->executable, Join(AimedArgs(aimed, "5000"), {"--format", "json"})).out);
    for (json result : report["results"]) {
      const int jobs = result["jobs"];
      result.erase("precision");
      Args plain = aimed.settings;
      // The combination alone: its own settings, seeded as in the whole job set.
      const json alone = json::parse(
          RunTool(aimed.tool->executable,
                  Join(plain, {"--jobs", std::to_string(jobs), "--seed", "17", "--format", "json"}))
              .out);
      bool found = false;
      for (const json& candidate : alone["results"]) {
        if (candidate["settings"] == result["settings"]) {
          found = true;
          EXPECT_EQ(candidate, result) << aimed.name << " " << result["settings"].dump();
        }
      }
      EXPECT_TRUE(found) << aimed.name;
    }
  }
}

// However narrow the first jobs' interval, even of width zero (the women at the top of a
// pyramid whose men carry 25 points: hardly a job has one), a run looks at it first after the
// minimum of jobs.
TEST(Precision, NoIntervalEndsARunBeforeTheMinimumOfJobs) {
  const struct {
    const char* name;
    const Tool* tool;
    Args arguments;
    bool zeroWidth;
  } cases[] = {
      // Seed 4 has no woman at the top in any of its first 100 jobs.
      {"NoWomanAtTheTop",
       &kClarvel,
       {"--bias", "25", "--precision", "0.01", "--statistic", "women_share:8", "--seed", "4"},
       true},
      {"TargetMetAtOnce",
       &kClarvel,
       {"--precision", "5", "--statistic", "mean_score:1", "--seed", "2"},
       false},
      {"TamselTargetMetAtOnce",
       &kTamsel,
       {"--runs", "5", "--precision", "1", "--statistic", "M:1:1", "--seed", "2"},
       false},
  };
  for (const auto& c : cases) {
    const ToolRun run =
        RunTool(c.tool->executable, Join(c.arguments, {"--jobs", "3000", "--format", "json"}));
    ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
    const json result = json::parse(run.out)["results"][0];
    EXPECT_EQ(result["jobs"], ct::experiment::kJobsBeforeFirstLook) << c.name;
    EXPECT_TRUE(result["precision"]["reached"].get<bool>()) << c.name;
    EXPECT_EQ(result["precision"]["ci95"].get<double>() == 0.0, c.zeroWidth) << c.name;
  }
}

TEST(Precision, StopsAtTheJobsLimitSayingTheTargetWasNotReached) {
  const ToolRun run = RunTool(
      kClarvel.executable, {"--precision", "0.0001", "--statistic", "women_share:8", "--jobs", "25",
                            "--seed", "3", "--turnover", "0.3", "--format", "csv"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(
      run.out.find(",precision_statistic,precision_target,precision_ci95,precision_reached\n"),
      std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find(",25,"), std::string::npos) << "all 25 jobs ran: " << run.out;
  EXPECT_NE(run.out.find(",women_share:8,1e-04,"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(",0\n"), std::string::npos) << "not reached: " << run.out;
  const ToolRun table =
      RunTool(kClarvel.executable, {"--precision", "0.0001", "--statistic", "women_share:8",
                                    "--jobs", "25", "--seed", "3", "--turnover", "0.3"});
  EXPECT_NE(table.out.find("precision of women_share:8: ± "), std::string::npos) << table.out;
  EXPECT_NE(table.out.find("after 25 jobs, not within"), std::string::npos) << table.out;
}

TEST(Precision, WhatCannotBeAimedAtIsRefusedInOneLine) {
  const struct {
    const char* name;
    const Tool* tool;
    Args arguments;
    std::string message;
  } cases[] = {
      {"WithoutStatistic", &kClarvel, {"--precision", "0.01"}, "--precision: needs --statistic"},
      {"WithoutPrecision",
       &kClarvel,
       {"--statistic", "women_share:8"},
       "--statistic: needs --precision"},
      {"NoSuchLevel",
       &kClarvel,
       {"--precision", "0.01", "--statistic", "women_share:9"},
       "--statistic: 'women_share:9' is not allowed; allowed: women_share:L or mean_score:L"},
      {"ClarvelHasNoPd",
       &kClarvel,
       {"--precision", "0.01", "--statistic", "Pd:2:5"},
       "--statistic: 'Pd:2:5' is not allowed"},
      {"NoSuchGroup",
       &kTamsel,
       {"--precision", "0.01", "--statistic", "M:3:1"},
       "--statistic: 'M:3:1' is not allowed; allowed: M:G:P, Pd:G:P or Var:G:P"},
      {"NoPeriodGiven",
       &kTamsel,
       {"--precision", "0.01", "--statistic", "Var:1"},
       "--statistic: 'Var:1' is not allowed"},
      {"ZeroTarget",
       &kTamsel,
       {"--precision", "0", "--statistic", "Var:1:1"},
       "--precision: '0' is out of range; allowed: a half-width h > 0"},
      {"Sharded",
       &kClarvel,
       {"--precision", "0.01", "--statistic", "women_share:8", "--shard", "1/2", "--seed", "1"},
       "--precision: not allowed with --shard"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(c.tool->executable, c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << c.name << ": one line";
  }
}

}  // namespace
