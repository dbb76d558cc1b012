// The activities' table against what it stands for: the job a student's window runs at the
// class's settings and seed is the job the server runs (Clarvel's window and its job set's
// job; Tamsel1's run and Tamsel2's job set's job of one run), a class's runs reported as the
// tools report the job set of those seeds, the class's Tamsel runs averaged bit for bit as
// Tamsel2 averages its own, and the statistics the tools' own.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "class/activities.h"
#include "common/experiment/job_set_run.h"
#include "common/experiment/model_figures.h"
#include "common/job_seed.h"
#include "common/random_source.h"
#include "common/report/report.h"
#include "common/settings_schema.h"
#include "common/ui/window_event.h"
#include "organisation/job_set/clarvel_job_set.h"
#include "organisation/model/settings.h"
#include "organisation/ui/clarvel_layout.h"
#include "organisation/ui/clarvel_run_control.h"
#include "perception/job_set/tamsel_job_set.h"
#include "perception/model/settings.h"
#include "perception/model/tamsel2_job.h"
#include "perception/ui/perception_layout.h"
#include "perception/ui/tamsel1_run_control.h"
#include "tests/support/block_text_rasterizer.h"
#include "tests/support/fake_window.h"

namespace ct::classroom {
namespace {

using ct::organisation::ClarvelJobSet;
using ct::perception::batch::TamselJobSet;
using ct::testing::BlockTextRasterizer;
using ct::testing::FakeTimer;
using ct::testing::FakeWindow;
using ct::testing::RecordingPause;

// The settings of texts as the tools read them.
template <class Tool>
typename Tool::Settings SettingsOf(const SettingTexts& texts) {
  auto read = ReadSingleSettings(
      Tool::kSchema,
      [&](std::string_view field) -> std::optional<std::string> {
        const auto found = texts.find(field);
        if (found == texts.end()) return std::nullopt;
        return found->second;
      },
      Naming::Fields);
  EXPECT_TRUE(read.ok()) << read.refusal();
  return read.value();
}

// The radio item of a window that stands for a setting's value: item i is names[i].
template <class Table, class Value>
int ItemOf(const Table& setting, const Value& value) {
  for (std::size_t i = 0; i < setting.names.size(); ++i) {
    if (setting.names[i].value == value) return static_cast<int>(i);
  }
  ADD_FAILURE() << "a value without a radio item";
  return 0;
}

const SettingTexts& GroupSettings(const char* activity, std::size_t group, SettingTexts& held) {
  const Activity& row = *FindActivity(activity);
  SettingTexts texts = row.fixed;
  for (const auto& [field, text] : row.groups[group].settings)
    texts[field] = text;
  held = row.model->ReadSettings(texts).value();
  return held;
}

struct WindowCase {
  const char* shape;
  const char* bias;
  std::uint64_t seed;
};

class ClarvelWindowTest : public ::testing::TestWithParam<WindowCase> {};

// A student runs clarvel.html at the class's settings with the seed the class gave; the
// server runs the job set's job of those settings and seed: the same organisation.
TEST_P(ClarvelWindowTest, TheWindowsJobIsTheJobTheServerRuns) {
  const Activity& activity = *FindActivity("clarvel-predict");
  SettingTexts texts = activity.fixed;
  texts["shape"] = GetParam().shape;
  texts["bias"] = GetParam().bias;
  const auto read = activity.model->ReadSettings(texts);
  ASSERT_TRUE(read.ok()) << read.refusal();
  const auto settings = SettingsOf<ClarvelJobSet>(read.value());

  FakeWindow window{ct::organisation::ClarvelLayout()};
  FakeTimer timer;
  RecordingPause pause;
  BlockTextRasterizer text;
  ct::organisation::ClarvelRunControl control{window, timer, pause, &text, GetParam().seed};
  control.FormCreate();
  window.select("OrgForm", ItemOf(ct::organisation::kShapeSetting, settings.shape));
  control.handle(Click("OrgForm"));
  window.select("Discrimination", ItemOf(ct::organisation::kBiasSetting, settings.bias));
  window.slide("ScrollBar1", 100);
  control.handle(Click("BitBtn1"));
  for (int tick = 0; tick < 100'000 && timer.enabled; ++tick)
    control.handle(Tick("Timer1"));
  ASSERT_TRUE(control.model().Finished);

  const JobOutcome outcome = activity.model->RunJob(read.value(), GetParam().seed);
  const auto job = ClarvelJobSet::JobFromJson(
      ct::report::Record(nlohmann::json::parse(outcome.record)), settings);
  EXPECT_EQ(job.periods, control.model().PeriodNo);
  EXPECT_EQ(job.women, control.model().FemaleCount);
  EXPECT_EQ(job.meanScore, control.model().MeanScore);
  // The statistic the class pools: the window's women at the top over the level's size.
  ASSERT_TRUE(outcome.value.has_value());
  EXPECT_EQ(*outcome.value,
            static_cast<double>(control.model().FemaleCount[8]) / settings.shape[8]);
}

INSTANTIATE_TEST_SUITE_P(Settings, ClarvelWindowTest,
                         ::testing::Values(WindowCase{"pyramid", "5%", 11},
                                           WindowCase{"pyramid", "1%", 12},
                                           WindowCase{"rectangle", "5%", 13},
                                           WindowCase{"rectangle", "1%", 14}),
                         [](const auto& info) {
                           return std::string(info.param.shape) +
                                  (info.param.bias[0] == '5' ? "FivePercent" : "OnePercent");
                         });

struct RunCase {
  const char* rate;
  const char* dist;
};

class Tamsel1RunTest : public ::testing::TestWithParam<RunCase> {};

// A Tamsel1 run of a seed is the Tamsel2 job set's job of one run (runs = 1) of that seed:
// each cell of the run is its average over the one run, or missing where the group recalled
// nothing in that period.
TEST_P(Tamsel1RunTest, ARunIsTheJobSetsJobOfOneRun) {
  const Activity& activity = *FindActivity("tamsel1-pool");
  SettingTexts texts = activity.fixed;
  texts["rate"] = GetParam().rate;
  texts["dist"] = GetParam().dist;
  const auto read = activity.model->ReadSettings(texts);
  ASSERT_TRUE(read.ok()) << read.refusal();
  EXPECT_EQ(read.value().at("runs"), "1");
  const auto settings = SettingsOf<TamselJobSet>(read.value());

  for (const std::uint64_t seed : {5u, 6u, 7u, 8u, 9u}) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    FakeWindow window{ct::perception::Tamsel1Layout()};
    RecordingPause pause;
    BlockTextRasterizer text;
    ct::perception::Tamsel1RunControl control{window, pause, &text, seed};
    control.FormCreate();
    window.select("OutRate", ItemOf(ct::perception::kOutgroupRateSetting, settings.outgroupRate));
    window.select("DistPop", ItemOf(ct::perception::kDistributionSetting, settings.distribution));
    control.handle(Click("BitBtn1"));
    ASSERT_EQ(window.text("Edit1"), "5");

    const auto job = TamselJobSet::JobFromJson(
        ct::report::Record(
            nlohmann::json::parse(activity.model->RunJob(read.value(), seed).record)),
        settings);
    const auto& run = control.state();
    for (std::size_t g = 1; g <= ct::perception::kGroups; ++g) {
      for (std::size_t p = 1; p <= ct::perception::kPeriodsPerRun; ++p) {
        SCOPED_TRACE(::testing::Message() << "group " << g << ", period " << p);
        EXPECT_EQ(job.ValidRuns[g][p], run.Missing[g][p] ? 0 : 1);
        if (run.Missing[g][p]) continue;
        EXPECT_EQ(job.M[g][p], run.MeasureM[g][p]);
        EXPECT_EQ(job.Pd[g][p], run.MeasurePd[g][p]);
        EXPECT_EQ(job.Var[g][p], run.MeasureVar[g][p]);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Tamsel1RunTest,
    ::testing::Values(RunCase{"5%", "bimodal"}, RunCase{"10%", "bell"}, RunCase{"20%", "skew"},
                      RunCase{"40%", "bell"}),
    [](const auto& info) {
      return std::string(info.param.dist) +
             std::string(info.param.rate).substr(0, std::string(info.param.rate).size() - 1);
    });

// A class's runs, job j of group g from JobSeed(S, g, j), reported as the tools report the job
// set of the groups' settings run from S: byte for byte, in CSV and in JSON.
TEST(ClassReportTest, TheClassesRunsAreTheToolsJobSet) {
  constexpr std::uint64_t kSeed = 424242;
  constexpr int kJobs = 6;
  for (const char* id : {"clarvel-split", "tamsel1-split", "clarvel-predict", "tamsel1-pool"}) {
    SCOPED_TRACE(id);
    const Activity& activity = *FindActivity(id);
    std::vector<GroupJobs> groups;
    std::vector<SettingTexts> settings;
    for (std::size_t g = 0; g < activity.groups.size(); ++g) {
      SettingTexts held;
      GroupJobs& group = groups.emplace_back();
      group.settings = GroupSettings(id, g, held);
      settings.push_back(group.settings);
      for (int j = 0; j < kJobs; ++j) {
        group.records.push_back(
            activity.model->RunJob(group.settings, JobSeed(kSeed, g, static_cast<std::uint64_t>(j)))
                .record);
      }
    }
    const auto command = activity.model->CommandLine(settings, kJobs, kSeed);
    ASSERT_TRUE(command.has_value());
    for (const auto format : {ct::report::OutputFormat::Csv, ct::report::OutputFormat::Json}) {
      const std::string report = activity.model->Report(groups, kSeed, format);
      std::string expected;
      if (activity.program == "clarvel") {
        std::vector<ClarvelJobSet::Settings> combinations;
        for (const SettingTexts& group : settings)
          combinations.push_back(SettingsOf<ClarvelJobSet>(group));
        ct::experiment::JobSetRun<ClarvelJobSet> run;
        run.jobs = kJobs;
        run.seed = kSeed;
        ct::experiment::RunWatch watch;
        expected = ct::report::FormatResults<ClarvelJobSet>(
            ct::experiment::RunJobSet<ClarvelJobSet>(combinations, run, watch), format);
      } else {
        std::vector<TamselJobSet::Settings> combinations;
        for (const SettingTexts& group : settings)
          combinations.push_back(SettingsOf<TamselJobSet>(group));
        ct::experiment::JobSetRun<TamselJobSet> run;
        run.jobs = kJobs;
        run.seed = kSeed;
        ct::experiment::RunWatch watch;
        expected = ct::report::FormatResults<TamselJobSet>(
            ct::experiment::RunJobSet<TamselJobSet>(combinations, run, watch), format);
      }
      EXPECT_EQ(report, expected);
    }
  }
}

TEST(ClassReportTest, TheCommandLineNamesTheGroupsAsTheToolsCombinations) {
  const Activity& split = *FindActivity("clarvel-split");
  SettingTexts a;
  SettingTexts b;
  EXPECT_EQ(
      split.model->CommandLine(
          {GroupSettings("clarvel-split", 0, a), GroupSettings("clarvel-split", 1, b)}, 30, 17),
      "clarvel-cli --shape pyramid --bias 1%,5% --turnover 0.15 --max-periods 100000 "
      "--jobs 30 --seed 17");
  // The other order is the tools' lists in that order; groups that are not every
  // combination of lists are no job set of the tools.
  EXPECT_EQ(split.model->CommandLine({b, a}, 30, 17),
            "clarvel-cli --shape pyramid --bias 5%,1% --turnover 0.15 --max-periods 100000 "
            "--jobs 30 --seed 17");
  SettingTexts rectangle = b;
  rectangle["shape"] = "rectangle";
  EXPECT_FALSE(split.model->CommandLine({a, rectangle}, 30, 17).has_value());
  SettingTexts pool;
  EXPECT_EQ(FindActivity("tamsel1-pool")
                ->model->CommandLine({GroupSettings("tamsel1-pool", 0, pool)}, 25, 3),
            "tamsel-cli --rate 10% --dist bell --runs 1 --jobs 25 --seed 3");
}

// The class's Tamsel runs are averaged as Tamsel2 averages its runs: a Tamsel2 job's runs,
// taken one by one as the class's single runs, average to the job's own averages, bit for bit.
TEST(RunAveragesTest, SingleRunsAverageAsTamsel2AveragesItsRuns) {
  const Activity& pool = *FindActivity("tamsel1-pool");
  for (const char* rate : {"5%", "10%"}) {
    SCOPED_TRACE(rate);
    SettingTexts texts = pool.fixed;
    texts["rate"] = rate;
    texts["runs"] = "40";
    const auto settings = SettingsOf<TamselJobSet>(pool.model->ReadSettings(texts).value());

    // The job's runs as they end, each as a job of one run would leave it.
    std::vector<std::string> runs;
    auto state = std::make_unique<ct::perception::batch::BatchJobState>();
    ct::RandomSource source(99);
    ct::perception::batch::RunBatchJob(
        *state, settings, settings.runs, source, [&](const auto& done) {
          if (done.PeriodNo != ct::perception::kPeriodsPerRun) return;
          TamselJobSet::JobResult one;
          for (std::size_t g = 1; g <= ct::perception::kGroups; ++g) {
            for (std::size_t p = 1; p <= ct::perception::kPeriodsPerRun; ++p) {
              const bool missing = done.Missing[g][p];
              one.M[g][p] = missing ? 0.0 : done.MeasureM[g][p];
              one.Pd[g][p] = missing ? 0.0 : done.MeasurePd[g][p];
              one.Var[g][p] = missing ? 0.0 : done.MeasureVar[g][p];
              one.ValidRuns[g][p] = missing ? 0 : 1;
            }
          }
          runs.push_back(TamselJobSet::ResultToJson(one, TamselJobSet::Settings{}).dump());
        });
    ASSERT_EQ(runs.size(), 40u);
    const nlohmann::json figure = pool.model->Figure({GroupJobs{texts, runs}});
    ASSERT_EQ(figure["kind"], "run-averages");
    const auto& cells = figure["groups"][0]["cells"];
    ASSERT_EQ(cells.size(), 10u);
    for (const auto& cell : cells) {
      const auto g = cell["group"].get<std::size_t>();
      const auto p = cell["period"].get<std::size_t>();
      SCOPED_TRACE(::testing::Message() << "group " << g << ", period " << p);
      EXPECT_EQ(cell["runs"].get<int>(), state->ValidRuns[g][p]);
      if (state->Missing[g][p]) {
        EXPECT_TRUE(cell["M"].is_null());
        continue;
      }
      EXPECT_EQ(cell["M"].get<double>(), state->TotalM[g][p]);
      EXPECT_EQ(cell["Pd"].get<double>(), state->TotalPd[g][p]);
      EXPECT_EQ(cell["Var"].get<double>(), state->TotalVar[g][p]);
    }
  }
}

// Three runs by hand: a cell with values in two of them averages those two; one no run
// contributed to has no value.
TEST(RunAveragesTest, ACellAveragesTheRunsThatRecalledSomethingAlone) {
  const Activity& pool = *FindActivity("tamsel1-pool");
  std::vector<std::string> runs;
  for (int run = 0; run < 3; ++run) {
    TamselJobSet::JobResult one;
    if (run != 1) {
      one.M[1][1] = run == 0 ? 2.0 : 4.0;
      one.ValidRuns[1][1] = 1;
    }
    runs.push_back(TamselJobSet::ResultToJson(one, TamselJobSet::Settings{}).dump());
  }
  SettingTexts held;
  const nlohmann::json cells = pool.model->Figure(
      {GroupJobs{GroupSettings("tamsel1-pool", 0, held), runs}})["groups"][0]["cells"];
  EXPECT_EQ(cells[0]["M"], 3.0);
  EXPECT_EQ(cells[0]["runs"], 2);
  EXPECT_TRUE(cells[9]["M"].is_null());
  EXPECT_EQ(cells[9]["runs"], 0);
}

// The tools' statistics: Clarvel's women's share at level 8 of the finished jobs alone, and
// Tamsel's outgroup-less-ingroup Pd in period 5 where both groups recalled something.
TEST(StatisticTest, TheActivitiesStatisticsAreTheTools) {
  const Activity& predict = *FindActivity("clarvel-predict");
  SettingTexts held;
  const SettingTexts& settings = GroupSettings("clarvel-predict", 0, held);
  const auto share = ct::experiment::FindModelStatistic<ClarvelJobSet>("women_share:8");
  ASSERT_TRUE(share.has_value());
  const JobOutcome outcome = predict.model->RunJob(settings, 77);
  const auto job =
      ClarvelJobSet::JobFromJson(ct::report::Record(nlohmann::json::parse(outcome.record)),
                                 SettingsOf<ClarvelJobSet>(settings));
  EXPECT_EQ(outcome.value, share->value(job, SettingsOf<ClarvelJobSet>(settings)));

  const Activity& pool = *FindActivity("tamsel1-pool");
  SettingTexts small = GroupSettings("tamsel1-pool", 0, held);
  small["rate"] = "5%";  // one outgroup member a period, sometimes recalled in no period
  const SettingTexts tamsel = pool.model->ReadSettings(small).value();
  const auto out = ct::experiment::FindModelStatistic<TamselJobSet>("Pd:2:5");
  const auto in = ct::experiment::FindModelStatistic<TamselJobSet>("Pd:1:5");
  int missing = 0;
  for (std::uint64_t seed = 0; seed < 60; ++seed) {
    const JobOutcome run = pool.model->RunJob(tamsel, seed);
    const auto read = SettingsOf<TamselJobSet>(tamsel);
    const auto result =
        TamselJobSet::JobFromJson(ct::report::Record(nlohmann::json::parse(run.record)), read);
    if (result.ValidRuns[2][5] == 0 || result.ValidRuns[1][5] == 0) {
      EXPECT_FALSE(run.value.has_value());
      ++missing;
    } else {
      EXPECT_EQ(run.value, *out->value(result, read) - *in->value(result, read));
    }
  }
  // At a rate of 5% the outgroup is recalled in the last period in about 9 runs of 10.
  EXPECT_GT(missing, 0);
  EXPECT_LT(missing, 20);
}

// The large run is the tools' job set of its plan: its mean the report's at the statistic.
TEST(LargeRunTest, TheLargeRunIsTheToolsReport) {
  const Activity& predict = *FindActivity("clarvel-predict");
  SettingTexts held;
  const SettingTexts& settings = GroupSettings("clarvel-predict", 0, held);
  const LargeRunPlan plan{.jobs = 40, .seed = 1, .overrides = {}, .compared = false};
  const std::atomic<bool> going{false};
  const LargeRun large = *predict.model->RunLarge(settings, plan, 2, going);
  EXPECT_EQ(large.command,
            "clarvel-cli --shape pyramid --bias 5% --turnover 0.15 --max-periods 100000 "
            "--jobs 40 --seed 1");
  ct::experiment::JobSetRun<ClarvelJobSet> run;
  run.jobs = 40;
  run.seed = 1;
  ct::experiment::RunWatch watch;
  const auto report = nlohmann::json::parse(ct::report::FormatResults<ClarvelJobSet>(
      ct::experiment::RunJobSet<ClarvelJobSet>({SettingsOf<ClarvelJobSet>(settings)}, run, watch),
      ct::report::OutputFormat::Json));
  const auto& top = report["results"][0]["levels"][7]["women_share"];
  EXPECT_EQ(large.mean, top["mean"].get<double>());
  EXPECT_EQ(large.ci95, top["ci95"].get<double>());

  const Activity& pool = *FindActivity("tamsel1-pool");
  const SettingTexts& tamsel = GroupSettings("tamsel1-pool", 0, held);
  const LargeRun tamselLarge = *pool.model->RunLarge(
      tamsel, {.jobs = 4, .seed = 1, .overrides = {{"runs", "100"}}, .compared = true}, 2, going);
  // A stop asked for: the run leaves its jobs and gives nothing.
  const std::atomic<bool> stopped{true};
  EXPECT_FALSE(predict.model->RunLarge(settings, plan, 2, stopped).has_value());
  EXPECT_EQ(tamselLarge.command,
            "tamsel-cli --rate 10% --dist bell --runs 100 --jobs 4 --seed 1 --compare");
  EXPECT_EQ(tamselLarge.counted, 4u);
  ASSERT_FALSE(tamselLarge.figure.is_null());
  auto runs = SettingsOf<TamselJobSet>(tamsel);
  runs.runs = 100;
  ct::experiment::JobSetRun<TamselJobSet> compared;
  compared.jobs = 4;
  compared.seed = 1;
  compared.compared = true;
  const auto tamselReport = nlohmann::json::parse(ct::report::FormatResults<TamselJobSet>(
      ct::experiment::RunJobSet<TamselJobSet>({runs}, compared, watch),
      ct::report::OutputFormat::Json));
  const auto& difference = tamselReport["results"][0]["outgroup_less_ingroup"]["periods"][4]["Pd"];
  EXPECT_EQ(tamselLarge.mean, difference["mean"].get<double>());
  EXPECT_EQ(tamselLarge.ci95, difference["ci95"].get<double>());
}

}  // namespace
}  // namespace ct::classroom
