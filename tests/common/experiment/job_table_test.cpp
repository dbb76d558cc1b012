// Every job's values as one tidy table, from each model's schemas: its columns in order, and
// the cells of a row as a job left them, for Clarvel (a level, its size, its women beside
// their share, the job's periods, a twin's rows with the comparison) and Tamsel2 (a group and
// period).
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/experiment/job_set_run.h"
#include "common/experiment/job_table.h"
#include "organisation/job_set/clarvel_job_set.h"
#include "perception/job_set/tamsel_job_set.h"

namespace ct::experiment {
namespace {

using ct::organisation::ClarvelJobSet;
using ct::perception::batch::TamselJobSet;

std::vector<std::string> Names(const std::vector<JobColumn>& columns) {
  std::vector<std::string> names;
  for (const JobColumn& column : columns)
    names.push_back(column.name);
  return names;
}

template <class Model>
ct::report::ToolResults<Model> RunJobs(const std::vector<typename Model::Settings>& combinations,
                                       int jobs, bool compared) {
  JobSetRun<Model> run;
  run.jobs = jobs;
  run.seed = 11;
  run.compared = compared;
  RunWatch watch;
  return RunJobSet<Model>(combinations, run, watch);
}

TEST(JobTable, ClarvelRowsByJobAndLevelWithCountShareAndSize) {
  EXPECT_EQ(Names(JobTableColumns<ClarvelJobSet>(true)),
            (std::vector<std::string>{"combination", "shape", "bias", "bias_name", "turnover",
                                      "max_periods", "job", "twin", "finished", "level", "size",
                                      "women", "mean_score", "women_share", "periods"}));
  ClarvelJobSet::Settings rectangle;
  rectangle.shape = ct::organisation::Shape::Rectangle;
  rectangle.bias = 2.01;
  const auto results = RunJobs<ClarvelJobSet>({rectangle}, 2, true);
  std::vector<std::vector<JobCell>> rows;
  ForEachJobRow<ClarvelJobSet>(results,
                               [&](const std::vector<JobCell>& cells) { rows.push_back(cells); });
  ASSERT_EQ(rows.size(), 2u * 2u * 8u);  // two jobs and their twins, eight levels each
  const auto& first = rows[0];
  const auto& job = results.combinations[0].jobs[0];
  EXPECT_EQ(first[1].text, "rectangle");
  EXPECT_EQ(first[2].number, 2.01);
  EXPECT_EQ(first[3].text, "1%");   // the window's name beside the number
  EXPECT_EQ(first[7].number, 0.0);  // not the twin
  EXPECT_EQ(first[8].number, 1.0);  // ended
  EXPECT_EQ(first[9].number, 1.0);  // level 1
  EXPECT_EQ(first[10].number, 178.0);
  EXPECT_EQ(first[11].number, job.women[1]);
  EXPECT_EQ(first[13].number, job.women[1] / 178.0);
  EXPECT_EQ(first[14].number, job.periods);
  EXPECT_EQ(rows[8][7].number, 1.0);  // the first job's twin follows its eight levels
  EXPECT_EQ(rows[8][6].number, 0.0);
}

TEST(JobTable, TamselRowsByGroupAndPeriod) {
  EXPECT_EQ(
      Names(JobTableColumns<TamselJobSet>(false)),
      (std::vector<std::string>{"combination", "rate", "rate_name", "dist", "runs", "job",
                                "finished", "group", "period", "M", "Pd", "Var", "valid_runs"}));
  TamselJobSet::Settings settings;
  settings.runs = 5;
  const auto results = RunJobs<TamselJobSet>({settings}, 1, false);
  std::vector<std::vector<JobCell>> rows;
  ForEachJobRow<TamselJobSet>(results,
                              [&](const std::vector<JobCell>& cells) { rows.push_back(cells); });
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[6][7].number, 2.0);  // group 2 ...
  EXPECT_EQ(rows[6][8].number, 2.0);  // ... period 2
  EXPECT_EQ(rows[6][10].number, results.combinations[0].jobs[0].Pd[2][2]);
  EXPECT_EQ(rows[0][2].text, "10%");
  EXPECT_EQ(rows[0][1].number, 0.1);
}

}  // namespace
}  // namespace ct::experiment
