// What the tools' reports say beside each mean: the half-width of its 95 % interval, and with
// --compare the paired comparisons: Clarvel's each job less its twin without bias on the same
// job seed, Tamsel2's the outgroup less the ingroup within each job. Each is checked against
// the jobs' own records (a shard 1/1 partial result holds them), and a compared job set
// sharded and merged gives the unsharded run's bytes.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/cli/tool_run.h"
#include "tests/cli/tools_under_test.h"

namespace {

using namespace ct::cli::testing;
using nlohmann::json;

json Report(const Tool& tool, const Args& arguments) {
  const ToolRun run = RunTool(tool.executable, arguments);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return json::parse(run.out);
}

// t(0.975, df) from the tables, for the few degrees of freedom used here.
double TableT(int df) {
  switch (df) {
    case 3:
      return 3.1824;
    case 4:
      return 2.7764;
    default:
      ADD_FAILURE() << "no table value for df " << df;
      return 0.0;
  }
}

// Mean, sd and half-width of the values, from their definitions.
struct ByHand {
  double mean = 0.0;
  double sd = 0.0;
  double ci95 = 0.0;
};

ByHand Summarize(const std::vector<double>& values) {
  ByHand s;
  for (const double v : values)
    s.mean += v / static_cast<double>(values.size());
  for (const double v : values)
    s.sd += (v - s.mean) * (v - s.mean) / static_cast<double>(values.size() - 1);
  s.sd = std::sqrt(s.sd);
  s.ci95 = TableT(static_cast<int>(values.size()) - 1) * s.sd /
           std::sqrt(static_cast<double>(values.size()));
  return s;
}

void ExpectStatistic(const json& statistic, const std::vector<double>& values,
                     const std::string& what) {
  const ByHand s = Summarize(values);
  EXPECT_NEAR(statistic["mean"].get<double>(), s.mean, 1e-12) << what;
  EXPECT_NEAR(statistic["sd"].get<double>(), s.sd, 1e-12) << what;
  EXPECT_NEAR(statistic["ci95"].get<double>(), s.ci95, 1e-4 * s.ci95 + 1e-12) << what;
}

const Args kClarvelJobs{"--shape", "rectangle", "--bias", "1%,7", "--jobs", "4", "--seed", "31"};

TEST(Comparison, ClarvelComparesEachJobWithItsTwinWithoutBiasOnTheSameJobSeed) {
  const json report = Report(kClarvel, Join(kClarvelJobs, {"--compare", "--format", "json"}));
  const json records =
      Report(kClarvel, Join(kClarvelJobs, {"--compare", "--shard", "1/1", "--format", "json"}));
  // The twins are the jobs of the same combinations at a bias of 0: the same job seeds, those of
  // combination c of a job set whose combination c has no bias (a list gives each value once).
  const json unbiased[] = {
      Report(kClarvel, {"--shape", "rectangle", "--bias", "0,7", "--jobs", "4", "--seed", "31",
                        "--shard", "1/1", "--format", "json"}),
      Report(kClarvel, {"--shape", "rectangle", "--bias", "1%,0", "--jobs", "4", "--seed", "31",
                        "--shard", "1/1", "--format", "json"})};
  const int sizes[] = {0, 178, 178, 178, 178, 178, 178, 178, 178};
  for (std::size_t c = 0; c < 2; ++c) {
    const json& jobs = records["combinations"][c]["jobs"];
    const json& effect = report["results"][c]["compared_with_no_bias"];
    ASSERT_EQ(effect["pairs"], 4) << "every job and twin finished";
    for (int level = 1; level <= 8; ++level) {
      std::vector<double> shares;
      std::vector<double> scores;
      std::vector<double> levelShares;
      for (std::size_t j = 0; j < 4; ++j) {
        const json& job = jobs[j];
        const json& twin = job["no_bias"];
        EXPECT_EQ(twin,
                  [&] {
                    json alone = unbiased[c]["combinations"][c]["jobs"][j];
                    alone.erase("job");
                    return alone;
                  }())
            << "combination " << c << ", job " << j;
        const auto l = static_cast<std::size_t>(level - 1);
        const double share = job["women"][l].get<double>() / sizes[level];
        shares.push_back(share - twin["women"][l].get<double>() / sizes[level]);
        scores.push_back(job["mean_score"][l].get<double>() - twin["mean_score"][l].get<double>());
        levelShares.push_back(share);
      }
      const std::string where =
          "combination " + std::to_string(c) + ", level " + std::to_string(level);
      const json& levelEffect = effect["levels"][static_cast<std::size_t>(level - 1)];
      EXPECT_EQ(levelEffect["level"], level);
      ExpectStatistic(levelEffect["women_share"], shares, where + ": share less twin's");
      ExpectStatistic(levelEffect["mean_score"], scores, where + ": score less twin's");
      ExpectStatistic(
          report["results"][c]["levels"][static_cast<std::size_t>(level - 1)]["women_share"],
          levelShares, where + ": share");
    }
  }
}

TEST(Comparison, TamselComparesTheGroupsWithinEachJob) {
  const Args jobs{"--rate", "40%", "--dist", "skew", "--runs", "20", "--jobs", "5", "--seed", "8"};
  const json report = Report(kTamsel, Join(jobs, {"--compare", "--format", "json"}));
  const json records = Report(kTamsel, Join(jobs, {"--shard", "1/1", "--format", "json"}));
  const json& difference = report["results"][0]["outgroup_less_ingroup"]["periods"];
  ASSERT_EQ(difference.size(), 5u);
  for (const char* measure : {"M", "Pd", "Var"}) {
    for (std::size_t p = 0; p < 5; ++p) {
      std::vector<double> values;
      for (const json& job : records["combinations"][0]["jobs"])
        values.push_back(job[measure][5 + p].get<double>() - job[measure][p].get<double>());
      EXPECT_EQ(difference[p]["period"], p + 1);
      ExpectStatistic(difference[p][measure], values,
                      std::string(measure) + ", period " + std::to_string(p + 1));
    }
  }
  // Without --compare the report holds no comparison, and its CSV no columns of one.
  EXPECT_FALSE(Report(kTamsel, Join(jobs, {"--format", "json"}))["results"][0].contains(
      "outgroup_less_ingroup"));
}

// Each form of a compared job set, sharded in three and merged, is the unsharded run's.
TEST(Comparison, ShardsOfACompareRunMergeIntoTheUnshardedBytes) {
  const std::string folder = FreshFolder("compared-shards");
  for (const Tool* tool : {&kClarvel, &kTamsel}) {
    const Args jobs = Join(tool->smallJobSet, {"--seed", "12", "--compare"});
    std::vector<std::string> merge{"merge"};
    for (int k = 1; k <= 3; ++k) {
      const std::string part = folder + "/" + tool->name + "-" + std::to_string(k) + ".json";
      const ToolRun shard = RunTool(
          tool->executable, Join(jobs, {"--shard", std::to_string(k) + "/3", "--output", part}));
      ASSERT_EQ(shard.exitCode, 0) << shard.err;
      merge.push_back(part);
    }
    for (const char* form : {"table", "csv", "json"}) {
      const ToolRun whole = RunTool(tool->executable, Join(jobs, {"--format", form}));
      const ToolRun merged = RunTool(tool->executable, Join(merge, {"--format", form}));
      ASSERT_EQ(merged.exitCode, 0) << merged.err;
      EXPECT_EQ(merged.out, whole.out) << tool->name << " " << form;
    }
    // A shard of the same job set without the comparison is another batch's.
    const std::string plain = folder + "/" + tool->name + "-plain.json";
    ASSERT_EQ(RunTool(tool->executable, Join(tool->smallJobSet,
                                             {"--seed", "12", "--shard", "2/3", "--output", plain}))
                  .exitCode,
              0);
    const ToolRun mixed =
        RunTool(tool->executable, {"merge", merge[1], plain, merge[3], "--format", "csv"});
    EXPECT_EQ(mixed.exitCode, 2);
    EXPECT_NE(mixed.err.find("is of another batch: field compare is false, the first file's true"),
              std::string::npos)
        << mixed.err;
  }
}

// Each mean's sd is followed by the half-width of its interval; with --compare the
// comparison's columns end every row.
TEST(Comparison, CsvHasEachIntervalAfterItsSdAndTheComparisonLast) {
  const ToolRun csv = RunTool(kClarvel.executable, Join(kClarvelJobs, {"--format", "csv"}));
  EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
            "shape,bias,turnover,seed,jobs,periods_mean,periods_sd,periods_ci95,periods_min,"
            "periods_max,level,size,women_share_mean,women_share_sd,women_share_ci95,"
            "mean_score_mean,mean_score_sd,mean_score_ci95,max_periods,unfinished");
  const ToolRun compared =
      RunTool(kClarvel.executable, Join(kClarvelJobs, {"--format", "csv", "--compare"}));
  EXPECT_EQ(compared.out.substr(0, compared.out.find('\n')),
            csv.out.substr(0, csv.out.find('\n')) +
                ",pairs,women_share_difference_mean,women_share_difference_sd,"
                "women_share_difference_ci95,mean_score_difference_mean,"
                "mean_score_difference_sd,mean_score_difference_ci95");
  const ToolRun tamsel =
      RunTool(kTamsel.executable, Join(kTamsel.smallJobSet, {"--format", "csv", "--compare"}));
  EXPECT_EQ(tamsel.out.substr(0, tamsel.out.find('\n')),
            "rate,dist,runs,seed,jobs,group,period,M_mean,M_sd,M_ci95,Pd_mean,Pd_sd,Pd_ci95,"
            "Var_mean,Var_sd,Var_ci95,valid_runs,M_difference_mean,M_difference_sd,"
            "M_difference_ci95,Pd_difference_mean,Pd_difference_sd,Pd_difference_ci95,"
            "Var_difference_mean,Var_difference_sd,Var_difference_ci95");
}

}  // namespace
