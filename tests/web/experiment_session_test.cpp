// The experiment page's side of the experiment service, natively: its plan of an experiment
// from the page's texts, the report and plots of the chunks its workers send back (in whatever
// order they come) as the tools write them, a stopped run's report that says so, and the
// reading of the tools' report files.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/experiment/job_set_run.h"
#include "common/experiment/model_figures.h"
#include "common/job_seed.h"
#include "common/no_observer.h"
#include "common/report/record_reader.h"
#include "common/report/report.h"
#include "organisation/job_set/clarvel_job_set.h"
#include "perception/job_set/tamsel_job_set.h"
#include "web/modules/experiment_session.h"
#include "web/modules/models_module.h"

namespace ct::web {
namespace {

using ct::organisation::ClarvelJobSet;
using ct::perception::batch::TamselJobSet;
using ct::report::OutputFormat;
using nlohmann::json;

// Lets the tests below ask for a plan by a short name. It is the static Plan, which begins nothing
// on a session.
json ExperimentPlan(const json& request) {
  return ExperimentSession::Plan(request);
}

// Besides the lists, this checks the standard values: the clarvel request gives no turnover or
// max_periods, and the last tamsel2 request gives no rate, dist, runs or jobs.
TEST(ExperimentPlan, ReadsListsIntoTheToolsCombinationsAndCommandLine) {
  const json plan = ExperimentPlan({{"model", "clarvel"},
                                    {"shape", "pyramid, rectangle"},
                                    {"bias", "1%,7.25"},
                                    {"jobs", "3"},
                                    {"seed", "18446744073709551557"}});
  ASSERT_FALSE(plan.contains("error")) << plan.dump();
  EXPECT_EQ(plan["command"],
            "clarvel-cli --shape pyramid,rectangle --bias 1%,7.25 --turnover 0.15 "
            "--max-periods 100000 --jobs 3 --seed 18446744073709551557");
  // The plan also hands back the texts as it read them, here without the space the page sent after
  // the comma.
  EXPECT_EQ(plan["texts"]["shape"], "pyramid,rectangle");
  EXPECT_EQ(plan["seed"], "18446744073709551557");  // as text: no JavaScript number holds it
  std::vector<std::string> labels;
  for (const json& combination : plan["combinations"])
    labels.push_back(combination["label"]);
  // The first list varies slowest, so index 1 is pyramid with 7.25 and index 2 is rectangle with
  // 1%. A combination's place is part of its jobs' seeds, so another order would give other
  // results.
  EXPECT_EQ(labels, (std::vector<std::string>{
                        "pyramid, 1%, turnover 0.15", "pyramid, 7.25 points, turnover 0.15",
                        "rectangle, 1%, turnover 0.15", "rectangle, 7.25 points, turnover 0.15"}));
  // In the record the bias is a number, though the request gave it as text and the label shows it
  // as "7.25 points".
  EXPECT_EQ(plan["combinations"][1]["settings"]["bias"], 7.25);  // the record the workers read

  const json tamsel =
      ExperimentPlan({{"model", "tamsel2"}, {"rate", "5%,40%"}, {"dist", "skew"}, {"jobs", "2"}});
  ASSERT_FALSE(tamsel.contains("error")) << tamsel.dump();
  EXPECT_EQ(tamsel["command"], "tamsel-cli --rate 5%,40% --dist skew --runs 1000 --jobs 2");
  EXPECT_TRUE(tamsel["seed"].is_null());  // the page takes one from the clock
  EXPECT_EQ(tamsel["combinations"][1]["label"], "rate 40%, skew");
  // The standard values are written out in the command, and --compare follows the seed as a flag
  // without a value.
  const json compared = ExperimentPlan({{"model", "tamsel2"}, {"compare", "1"}, {"seed", "3"}});
  EXPECT_EQ(compared["command"],
            "tamsel-cli --rate 10% --dist bell --runs 1000 --jobs 20 --seed 3 --compare");
}

TEST(ExperimentPlan, RefusesTheFirstValueNotAllowedWithOneLine) {
  // The totals are jobs times combinations, and twice that with compare: 20000 * 3 = 60000, and
  // 20000 * 2 * 2 = 80000. The refused seed is 2^64, the first whole number that 64 bits can't
  // hold.
  const struct {
    json request;
    std::string line;
  } cases[] = {
      {{{"model", "clarvel"}, {"bias", "1%,,5%"}}, "bias: '1%,,5%' is not a list"},
      {{{"model", "clarvel"}, {"shape", "pyramid,cube"}}, "shape: 'cube'"},
      {{{"model", "clarvel"}, {"jobs", "0"}}, "jobs: '0'"},
      {{{"model", "clarvel"}, {"jobs", "20000"}, {"bias", "1%,5%,0"}},
       "is too many for one page: 60000 jobs in all"},
      {{{"model", "clarvel"}, {"jobs", "20000"}, {"compare", "1"}, {"bias", "1%,5%"}},
       "is too many for one page: 80000 jobs in all"},
      {{{"model", "clarvel"}, {"seed", "18446744073709551616"}}, "seed: '18446744073709551616'"},
      {{{"model", "tamsel2"}, {"rate", "5%"}, {"dist", "flat"}}, "dist: 'flat'"},
      {{{"model", "tamsel3"}}, "model: 'tamsel3' is not allowed; allowed: clarvel or tamsel2"},
  };
  for (const auto& [request, line] : cases) {
    const json reply = ExperimentPlan(request);
    // Ends the test if there is no error, because reading a missing key of a const json object is
    // undefined.
    ASSERT_TRUE(reply.contains("error")) << request.dump();
    const std::string error = reply["error"];
    EXPECT_NE(error.find(line), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// The chunks of a combination's jobs as the page's workers send them, the models module's
// replies, handed back to the session last chunk first, as workers may finish them.
void SendChunks(ExperimentSession& session, const json& plan, int combination, int perChunk,
                const std::vector<int>& skipped = {}) {
  // The texts are held in named strings because the worker's function takes plain pointers, which
  // have to stay good through all the calls below.
  const std::string model = plan["model"];
  const std::string settings = plan["combinations"][combination]["settings"].dump();
  const std::string seed = plan["seed"];
  const int jobs = plan["jobs"];
  std::vector<std::string> chunks;
  // Steps over the combination's jobs from 0 to the plan's whole number of them, without looking
  // at the blocks handed out. It therefore fits a plan whose single block holds all the jobs, and
  // not a run to a precision.
  for (int first = 0; first < jobs; first += perChunk) {
    // A skipped chunk is named by its first job: at 2 a chunk, {2} drops jobs 2 and 3.
    if (std::find(skipped.begin(), skipped.end(), first) != skipped.end()) continue;
    chunks.emplace_back(ct_experiment_chunk(model.c_str(), settings.c_str(), seed.c_str(),
                                            combination, first, std::min(perChunk, jobs - first),
                                            plan["compare"].get<bool>() ? 1 : 0));
  }
  // All the chunks are made before any is handed back, so that they can go in from the last to the
  // first; 5 jobs at 2 a chunk arrive as 4, then 2 and 3, then 0 and 1.
  for (auto chunk = chunks.rbegin(); chunk != chunks.rend(); ++chunk) {
    const json reply = session.ChunkBack(combination, *chunk);
    // A failed ASSERT returns from this function alone; the caller goes on with the chunks sent so
    // far.
    ASSERT_FALSE(reply.contains("error")) << reply.dump();
  }
}

// An experiment begun on the session, every combination's chunks of the blocks it hands out
// sent back, until it hands out no more (or, with jobs skipped, a stopped run's).
json RunOnSession(ExperimentSession& session, const json& request, int perChunk,
                  const std::vector<int>& skipped = {}) {
  const json plan = session.Begin(request);
  EXPECT_FALSE(plan.contains("error")) << plan.dump();
  // The blocks are taken before any chunk goes back, the same order of calls the page's run
  // follows.
  const json blocks = session.NextBlocks();
  // Without a precision to reach, each combination's jobs come as one block, which is what lets
  // SendChunks ignore the bounds.
  EXPECT_EQ(blocks["blocks"].size(), plan["combinations"].size()) << "one block each";
  for (std::size_t c = 0; c < plan["combinations"].size(); ++c)
    SendChunks(session, plan, static_cast<int>(c), perChunk, skipped);
  // With chunks left out the run can't be finished, so the session is left as it stands for a
  // stopped run's report.
  if (skipped.empty()) {
    EXPECT_TRUE(session.NextBlocks()["done"].get<bool>());
  }
  return plan;
}

// What the tools write: job j of combination c seeded JobSeed(S, c, j), run in order, with
// its twin where compared.
template <class Tool>
std::string ToolReport(const json& plan, std::uint64_t seed, OutputFormat format) {
  ct::report::ToolResults<Tool> results;
  results.seed = seed;
  // One scratch is used again for every job and twin, which is possible because they run one after
  // the other.
  typename Tool::Scratch scratch;
  std::uint64_t c = 0;
  const bool compared = plan["compare"];
  for (const json& combination : plan["combinations"]) {
    // The reference points into the vector, so it holds until the next combination is added;
    // everything about this one is filled in before then.
    auto& whole = results.combinations.emplace_back();
    whole.settings = Tool::SettingsFromJson(ct::report::Record(combination["settings"]));
    whole.compared = compared;
    for (int j = 0; j < plan["jobs"].get<int>(); ++j) {
      // The job and its twin take the same seed, so a comparison sets two runs with the same
      // random numbers against each other, differing in their settings.
      const std::uint64_t jobSeed = ct::JobSeed(seed, c, static_cast<std::uint64_t>(j));
      whole.jobs.push_back(Tool::RunJob(scratch, whole.settings, jobSeed, ct::NoObserver{}));
      // The test is made when compiling, so a tool without twins can use this template though it
      // has no TwinOf to call.
      if constexpr (ct::report::RunsTwins<Tool>) {
        if (compared)
          whole.twins.push_back(
              Tool::RunJob(scratch, Tool::TwinOf(whole.settings), jobSeed, ct::NoObserver{}));
      }
    }
    ++c;
  }
  return ct::report::FormatResults<Tool>(results, format);
}

// The plan's record of a combination's settings, as the workers are given it.
constexpr const char* kClarvelRecord =
    R"({"shape": "pyramid", "bias": 4.58, "turnover": 0.15, "max_periods": 100000})";

TEST(ExperimentChunk, RefusesAChunkNotAllowedWithOneLine) {
  // Each row has one fault and is otherwise allowed, so the message must name that fault. The
  // settings come as a JSON text, and the faults inside it are named by their path, such as
  // settings.bias for a text where a number belongs.
  const struct {
    const char* model;
    const char* settings;
    const char* seed;
    int combination, first, count;
    std::string line;
  } cases[] = {
      {"clarvel", R"({"shape": "pyramid", "bias": "x", "turnover": 0.15, "max_periods": 9})", "1",
       0, 0, 1, "field settings.bias is \"x\", not a number"},
      {"clarvel", R"({"shape": "pyramid", "bias": 2, "turnover": 0.15})", "1", 0, 0, 1,
       "field settings.max_periods is missing"},
      {"clarvel", kClarvelRecord, "-1", 0, 0, 1, "seed: '-1'"},
      {"clarvel", kClarvelRecord, "1", -1, 0, 1, "combination: counted from 0"},
      {"clarvel", kClarvelRecord, "1", 0, -2, 1, "job: counted from 0"},
      {"clarvel", kClarvelRecord, "1", 0, 0, 0, "count: '0' is not allowed"},
      {"clarvel", "[1]", "1", 0, 0, 1, "settings: not an object of fields"},
      {"tamsel2", R"({"rate": "10%", "dist": "flat", "runs": 5})", "1", 0, 0, 1,
       "field settings.dist is 'flat', not bell, skew or bimodal"},
      {"tamsel9", "{}", "1", 0, 0, 1, "model: 'tamsel9' is not allowed"},
  };
  for (const auto& [model, settings, seed, combination, first, count, line] : cases) {
    const json reply =
        json::parse(ct_experiment_chunk(model, settings, seed, combination, first, count, 0));
    // A refused chunk is an object with an error in it; both are checked before the error is read.
    ASSERT_TRUE(reply.is_object() && reply.contains("error")) << reply.dump();
    EXPECT_NE(reply["error"].get<std::string>().find(line), std::string::npos) << reply.dump();
  }
}

TEST(ExperimentReport, IsTheToolsReportWhateverOrderTheChunksCameIn) {
  // The cases pair lists and comparisons over both models. The first seed is 58 below the largest
  // 64-bit value, so a seed passed through a double anywhere on the way would change the jobs.
  const struct {
    const char* name;
    json request;
  } cases[] = {
      {"ClarvelLists",
       {{"model", "clarvel"},
        {"shape", "pyramid,rectangle"},
        {"bias", "1%,7.25"},
        {"turnover", "0.3"},
        {"jobs", "5"},
        {"seed", "18446744073709551557"}}},
      {"ClarvelCompared",
       {{"model", "clarvel"},
        {"bias", "1%,5%"},
        {"turnover", "0.3"},
        {"jobs", "4"},
        {"seed", "7"},
        {"compare", "1"}}},
      {"Tamsel2",
       {{"model", "tamsel2"},
        {"rate", "10%,40%"},
        {"dist", "bimodal"},
        {"runs", "20"},
        {"jobs", "3"},
        {"seed", "11"}}},
      {"Tamsel2Compared",
       {{"model", "tamsel2"}, {"runs", "10"}, {"jobs", "3"}, {"seed", "12"}, {"compare", "1"}}},
  };
  for (const auto& [name, request] : cases) {
    ExperimentSession session;
    // 2 jobs a chunk leaves a short last chunk for the cases with 3 and 5 jobs, and the chunks go
    // back in reverse.
    const json plan = RunOnSession(session, request, 2);
    const json report = session.Report();
    // The plan's seed is text, and stoull reads the whole unsigned 64-bit range that the first
    // case needs.
    const std::uint64_t seed = std::stoull(plan["seed"].get<std::string>());
    const bool clarvel = plan["model"] == "clarvel";
    for (const auto& [form, format] :
         {std::pair{"csv", OutputFormat::Csv}, std::pair{"json", OutputFormat::Json}}) {
      // The model is known only at run time while ToolReport needs it as a type, so both versions
      // are compiled and the name picks one.
      EXPECT_EQ(report[form], clarvel ? ToolReport<ClarvelJobSet>(plan, seed, format)
                                      : ToolReport<TamselJobSet>(plan, seed, format))
          << name << " " << form;
    }
    EXPECT_EQ(report["stopped"], false) << name;
  }
}

TEST(ExperimentFigures, AreTheReportsMeansWithTheirIntervals) {
  ExperimentSession session;
  // 4 jobs a chunk splits each combination's 6 jobs into 0 to 3 and 4 to 5, so the means below
  // have to be put together from two chunks.
  RunOnSession(session,
               {{"model", "clarvel"},
                {"bias", "1%,5%"},
                {"turnover", "0.3"},
                {"jobs", "6"},
                {"seed", "5"},
                {"compare", "1"}},
               4);
  const json report = json::parse(session.Report()["json"].get<std::string>());
  // The plots are read from the session and the report's numbers from its JSON text, so the lines
  // below compare two separate outputs of the same jobs.
  const json figures = session.Figures()["figures"];
  std::vector<std::string> names;
  for (const json& figure : figures)
    names.push_back(figure["name"]);
  // The order counts as well as the names, since the checks below pick the figures by number: 0
  // for the share, 2 for the periods, 3 for the share's difference.
  EXPECT_EQ(names, (std::vector<std::string>{"women-share", "mean-score", "periods",
                                             "women-share-difference", "mean-score-difference"}));
  // The second combination's level 8: the report's mean and interval, over its 6 jobs.
  const json& share = figures[0]["means"][8 + 7];
  const json& level = report["results"][1]["levels"][7]["women_share"];
  EXPECT_EQ(share["label"], "pyramid, 5%, turnover 0.3");
  EXPECT_EQ(share["x"], 8);
  EXPECT_EQ(share["mean"], level["mean"]);
  EXPECT_EQ(share["ci95"], level["ci95"]);
  EXPECT_EQ(share["n"], 6);
  // Index 7 is level 8 of the first combination, whose comparison the report keeps under
  // results[0].
  const json& effect = figures[3]["means"][7];
  EXPECT_EQ(effect["mean"],
            report["results"][0]["compared_with_no_bias"]["levels"][7]["women_share"]["mean"]);
  EXPECT_TRUE(figures[3]["differences"].get<bool>());
  // Every finished job in one bar of the shared bins.
  std::size_t counted = 0;
  // Both combinations share the figure, so its bars add up to 2 * 6 = 12 finished jobs. The 12
  // twins of the comparison are not in it, or the sum would be 24.
  for (const json& bar : figures[2]["histogram"])
    counted += bar["count"].get<std::size_t>();
  EXPECT_EQ(counted, 12u);
}

// A run to a chosen precision hands out block after block as its jobs so far say, and ends with
// the report the tools' threads give for the same settings.
TEST(ExperimentReport, OfAPrecisionRunIsTheToolsAfterTheSameBlocks) {
  ExperimentSession session;
  // 300 is the limit of jobs for a combination and 0.05 the precision that may end it sooner. The
  // same numbers are given to the tools' run below and have to be changed together.
  const json plan = session.Begin({{"model", "clarvel"},
                                   {"bias", "1%,5%"},
                                   {"turnover", "0.3"},
                                   {"jobs", "300"},
                                   {"seed", "8"},
                                   {"precision", "0.05"},
                                   {"statistic", "women_share:8"}});
  ASSERT_FALSE(plan.contains("error")) << plan.dump();
  EXPECT_TRUE(
      plan["command"].get<std::string>().ends_with("--precision 0.05 --statistic women_share:8"));
  int rounds = 0;
  // Every block of a round goes back before the next round is asked for, since what the session
  // hands out next depends on the jobs it has.
  for (json next = session.NextBlocks(); !next["done"].get<bool>(); next = session.NextBlocks()) {
    // Stops the test at the 20th round, so a session that kept handing out blocks would fail here
    // and not run on for ever.
    ASSERT_LT(++rounds, 20);
    for (const json& block : next["blocks"]) {
      const int c = block["combination"];
      const std::string settings = plan["combinations"][c]["settings"].dump();
      // The bounds are half open: the block has the jobs from this one up to below - 1, hence
      // below - from of them.
      const int from = block["from"];
      const int below = block["below"];
      ASSERT_FALSE(session
                       .ChunkBack(c, ct_experiment_chunk("clarvel", settings.c_str(), "8", c, from,
                                                         below - from, 0))
                       .contains("error"));
    }
  }
  // A single round would mean that the choice made between blocks was not tried at all.
  EXPECT_GT(rounds, 1) << "more than the first block";
  const json report = session.Report();
  EXPECT_EQ(report["stopped"], false);

  // The settings are read back from the plan's records, in the plan's order, so both runs have the
  // same values and the same combination numbers for their seeds.
  std::vector<ClarvelJobSet::Settings> combinations;
  for (const json& combination : plan["combinations"])
    combinations.push_back(
        ClarvelJobSet::SettingsFromJson(ct::report::Record(combination["settings"])));
  ct::experiment::JobSetRun<ClarvelJobSet> run;
  run.jobs = 300;
  run.seed = 8;
  // The session's jobs ran one chunk after another and these run on 3 threads. The reports must
  // still be equal, so neither the numbers nor the choice of blocks may depend on which job ends
  // first.
  run.threads = 3;
  run.precision = ct::experiment::PrecisionTarget{"women_share:8", 0.05};
  run.statistic = ct::experiment::FindModelStatistic<ClarvelJobSet>("women_share:8");
  ct::experiment::RunWatch watch;
  const auto results = ct::experiment::RunJobSet<ClarvelJobSet>(combinations, run, watch);
  // Equal texts show that both runs ended after the same jobs as well as with the same numbers, as
  // the report gives the jobs behind its statistics.
  EXPECT_EQ(report["json"], ct::report::FormatResults<ClarvelJobSet>(results, OutputFormat::Json));
  EXPECT_EQ(report["csv"], ct::report::FormatResults<ClarvelJobSet>(results, OutputFormat::Csv));
  // A run to a precision has one more plot, put after the others, so the numbers of the figures
  // before it don't shift.
  EXPECT_EQ(session.Figures()["figures"].back()["name"], "precision");
}

TEST(ExperimentReport, OfAStoppedRunSaysSoInBothForms) {
  ExperimentSession session;
  // Jobs 2 and 3 never came back.
  RunOnSession(
      session,
      {{"model", "clarvel"}, {"bias", "5%"}, {"turnover", "0.3"}, {"jobs", "6"}, {"seed", "4"}}, 2,
      {2});
  const json reports = session.Report();
  // Nobody tells the session that the run was stopped; it has to see that from the jobs it lacks.
  EXPECT_EQ(reports["stopped"], true);
  const std::string csv = reports["csv"];
  const std::string header = csv.substr(0, csv.find('\n'));
  EXPECT_TRUE(header.ends_with(",jobs_asked")) << header;
  std::size_t lines = 0;
  // Here at is the newline that ends the line before, so the first line read is the one after the
  // header. The loop relies on a newline at the end of the text, where at + 1 reaches the size.
  for (std::size_t at = csv.find('\n'); at + 1 < csv.size(); at = csv.find('\n', at + 1)) {
    const std::string line = csv.substr(at + 1, csv.find('\n', at + 1) - at - 1);
    // The column repeats the 6 jobs asked for on each line, while the statistics rest on 4.
    EXPECT_TRUE(line.ends_with(",6")) << line;
    ++lines;
  }
  // Makes sure that the loop had lines to check, as a lone header would pass it unseen.
  EXPECT_GT(lines, 0u);

  const json report = json::parse(reports["json"].get<std::string>());
  EXPECT_EQ(report["stopped"]["jobs_asked"], 6);
  EXPECT_EQ(report["results"][0]["jobs"], 4);  // the jobs behind the statistics
}

TEST(ExperimentChunkBack, RefusesWhatTheToolsWouldNotHaveWritten) {
  ExperimentSession session;
  const json plan = session.Begin(
      {{"model", "clarvel"}, {"bias", "5%"}, {"turnover", "0.3"}, {"jobs", "2"}, {"seed", "4"}});
  // The blocks are handed out before the first chunk is sent, as in a real run; what they hold
  // isn't needed, because the chunk below is made by hand.
  session.NextBlocks();
  const std::string settings = plan["combinations"][0]["settings"].dump();
  // Asks for job 0 alone, so of the plan's 2 jobs job 1 stays open for the cases below.
  const std::string chunk = ct_experiment_chunk("clarvel", settings.c_str(), "4", 0, 0, 1, 0);
  // This chunk has to be accepted first: it is what makes the same text a repeat in the first
  // case.
  ASSERT_FALSE(session.ChunkBack(0, chunk).contains("error"));
  // The plan has one combination and 2 jobs, so combination 1 and job 2 are each the first number
  // past the end. The last record names job 1, which is still open, so its refusal comes from the
  // missing women and not from a repeat.
  const struct {
    int combination;
    std::string records;
    std::string fault;
  } cases[] = {
      {0, chunk, "is given twice"},
      {0, "not json", "is not JSON"},
      {1, chunk, "is of no combination of the plan"},
      {0, R"([{"job": 2}])", "not a whole number from 0 to 1"},
      {0, R"([{"job": 1, "periods": 10}])", "women is missing"},
  };
  for (const auto& [combination, records, fault] : cases) {
    // All cases go to the same session, so a refusal must leave it fit to judge the next chunk.
    const json reply = session.ChunkBack(combination, records);
    ASSERT_TRUE(reply.contains("error")) << records;
    EXPECT_NE(reply["error"].get<std::string>().find(fault), std::string::npos) << reply.dump();
  }
  // Plan accepts a request without a seed and gives null for it, but Begin refuses one, because
  // the jobs can't be seeded without it.
  EXPECT_TRUE(session.Begin({{"model", "clarvel"}})["error"].get<std::string>().find(
                  "needs its seed") != std::string::npos);
}

TEST(ToolReportReading, ReadsTheToolsReportsAndRefusesOtherFiles) {
  const json plan = ExperimentPlan({{"model", "clarvel"},
                                    {"shape", "rectangle"},
                                    {"bias", "1%,7.25"},
                                    {"turnover", "0.3"},
                                    {"jobs", "3"},
                                    {"seed", "9"},
                                    {"compare", "1"}});
  // The file is made by the tools' own report code and not by a session, so the reader is tested
  // on what a tool would write.
  const std::string text = ToolReport<ClarvelJobSet>(plan, 9, OutputFormat::Json);
  const json read = ExperimentSession::ReadToolReport("clarvel.json", text);
  ASSERT_FALSE(read.contains("error")) << read.dump();
  EXPECT_EQ(read["program"], "clarvel-cli");
  EXPECT_EQ(read["stopped"], false);
  // One shape and two biases make two entries; this ends the test early because the lines below
  // read index 1.
  ASSERT_EQ(read["entries"].size(), 2u);
  EXPECT_EQ(read["entries"][1]["label"], "rectangle, 7.25 points, turnover 0.3");
  EXPECT_EQ(read["entries"][1]["seed"], "9");
  EXPECT_EQ(read["entries"][1]["jobs"], 3);
  // The plots of the file: its means with their intervals, its comparison too.
  const json report = json::parse(text);
  EXPECT_EQ(read["figures"][0]["name"], "women-share");
  // The means run through the combinations at 8 levels each, so index 9 = 8 + 1 is the second
  // combination's second level, which the report has at results[1] and levels[1].
  EXPECT_EQ(read["figures"][0]["means"][9]["ci95"],
            report["results"][1]["levels"][1]["women_share"]["ci95"]);
  EXPECT_EQ(read["figures"][2]["name"], "periods");
  EXPECT_TRUE(read["figures"][2]["unavailable"].get<bool>());  // each job's periods are not there
  EXPECT_EQ(read["figures"][3]["name"], "women-share-difference");

  // Each spoiled report is a copy of the one read above with a single field changed, so nothing
  // else can be the reason for its refusal.
  json wrongSize = report;
  wrongSize["results"][0]["levels"][2]["size"] = 1;
  json partial = report;
  partial["partial"] = true;
  const struct {
    std::string file;
    std::string fault;
  } cases[] = {
      {"{\"results\": [", "'r.json': is not JSON"},
      {"[1, 2]", "is not a report"},
      {R"({"results": []})", "is empty"},
      {partial.dump(), "is a shard's partial result"},
      {wrongSize.dump(), "size"},
  };
  for (const auto& [file, fault] : cases) {
    // A refusal comes back as an error in the reply, not as an exception, and the first case
    // checks that the message names the file it was given.
    const json refused = ExperimentSession::ReadToolReport("r.json", file);
    ASSERT_TRUE(refused.contains("error")) << file.substr(0, 80);
    EXPECT_NE(refused["error"].get<std::string>().find(fault), std::string::npos) << refused.dump();
  }
}

TEST(ExperimentDescription, GivesEachModelsSettingsFromItsSchema) {
  const json description = ExperimentSession::Description();
  // Ends the test if a model is missing, since both places in the list are read below.
  ASSERT_EQ(description["models"].size(), 2u);
  const json& clarvel = description["models"][0];
  EXPECT_EQ(clarvel["model"], "clarvel");
  EXPECT_EQ(clarvel["program"], "clarvel-cli");
  std::vector<std::string> fields;
  for (const json& setting : clarvel["settings"])
    fields.push_back(setting["field"]);
  // The fields have to come in this order: the lines below take bias as number 1 and max_periods
  // as number 3.
  EXPECT_EQ(fields, (std::vector<std::string>{"shape", "bias", "turnover", "max_periods"}));
  // The named values are shown with the points they stand for, and the text says that other
  // numbers are taken too; the rate of tamsel2 below is a closed choice and says nothing of the
  // kind.
  EXPECT_EQ(clarvel["settings"][1]["allowed"],
            "1% (2.01 points), 5% (4.58 points), a number of points >= 0, or a comma-separated "
            "list of them");
  EXPECT_EQ(clarvel["settings"][1]["standard"], "5%");
  // Most of the clarvel requests above give lists for shape or bias; max_periods takes one value,
  // so its allowed values must not offer a list.
  EXPECT_EQ(clarvel["settings"][3]["list"], false);
  // The standard values are texts, as the page sends them in its requests, so this is "100" and
  // not a number.
  EXPECT_EQ(clarvel["jobs"]["standard"], "100");
  EXPECT_EQ(description["models"][1]["settings"][0]["allowed"],
            "5%, 10%, 20%, 40%, or a comma-separated list of them");
}

}  // namespace
}  // namespace ct::web
