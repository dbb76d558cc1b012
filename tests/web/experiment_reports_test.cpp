// The experiment page's C++ side, natively: its plan of an experiment from the page's texts,
// the report of the chunks its workers send back (in whatever order they come) as the tools
// write it, a stopped run's report that says so, and the reading of the tools' report files.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/job_seed.h"
#include "common/no_observer.h"
#include "common/report/record_reader.h"
#include "common/report/report.h"
#include "organisation/batch/clarvel_job_set.h"
#include "perception/batch/tamsel_job_set.h"
#include "web/experiment_jobs.h"
#include "web/experiment_plan.h"
#include "web/experiment_report.h"
#include "web/tool_report_reading.h"

namespace ct::web {
namespace {

using ct::organisation::ClarvelJobSet;
using ct::perception::batch::TamselJobSet;
using ct::report::OutputFormat;
using ct::report::RecordError;
using nlohmann::json;

// The clarvel request leaves out turnover and max_periods and the tamsel2 one leaves out runs and
// seed, so this checks the standard values the plan fills in as well as how it reads lists.
TEST(ExperimentPlan, ReadsListsIntoTheToolsCombinationsAndCommandLine) {
  const json plan = ExperimentPlan({{"model", "clarvel"},
                                    {"shape", "pyramid, rectangle"},
                                    {"bias", "1%,7.25"},
                                    {"jobs", "3"},
                                    {"seed", "18446744073709551557"}});
  ASSERT_FALSE(plan.contains("error")) << plan.dump();
  // The command is written from the values as read, not from the request's own text: the space
  // after the comma in "pyramid, rectangle" is gone, and --turnover 0.15 and --max-periods 100000
  // appear though the page gave neither.
  EXPECT_EQ(plan["command"],
            "clarvel-cli --shape pyramid,rectangle --bias 1%,7.25 --turnover 0.15 "
            "--max-periods 100000 --jobs 3 --seed 18446744073709551557");
  EXPECT_EQ(plan["seed"], "18446744073709551557");  // as text: no JavaScript number holds it
  std::vector<std::string> labels;
  for (const json& combination : plan["combinations"])
    labels.push_back(combination["label"]);
  // The first list varies slowest: both biases of pyramid come before those of rectangle, so index
  // 1 is pyramid with 7.25. The order matters beyond the display, as a combination's position goes
  // into the seeds of its jobs.
  EXPECT_EQ(labels, (std::vector<std::string>{
                        "pyramid, 1%, turnover 0.15", "pyramid, 7.25 points, turnover 0.15",
                        "rectangle, 1%, turnover 0.15", "rectangle, 7.25 points, turnover 0.15"}));
  // The inputs keep each value as a text, which is the form ClarvelChunks passes on to
  // ct_clarvel_jobs.
  EXPECT_EQ(plan["combinations"][1]["inputs"]["bias"], "7.25");

  const json tamsel =
      ExperimentPlan({{"model", "tamsel2"}, {"rate", "5%,40%"}, {"dist", "skew"}, {"jobs", "2"}});
  ASSERT_FALSE(tamsel.contains("error")) << tamsel.dump();
  EXPECT_EQ(tamsel["command"], "tamsel-cli --rate 5%,40% --dist skew --runs 1000 --jobs 2");
  EXPECT_TRUE(tamsel["seed"].is_null());  // the page takes one from the clock
  EXPECT_EQ(tamsel["combinations"][1]["label"], "rate 40%, skew");
}

TEST(ExperimentPlan, RefusesTheFirstValueNotAllowedWithOneLine) {
  // Each line is a part of the message, not the whole of it. The totals count every combination:
  // three biases at 20000 jobs make 60000, while two biases with compare make 2 * 20000 * 2 =
  // 80000, as each job then has a twin. The refused seed is 2^64, one more than 64 bits hold.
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
    // This has to end the test on failure: reply is const, and reading a missing key of a const
    // json object with [] is undefined.
    ASSERT_TRUE(reply.contains("error")) << request.dump();
    const std::string error = reply["error"];
    EXPECT_NE(error.find(line), std::string::npos) << error;
    // The message has to stay on one line, even where it quotes the value it refuses.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// The chunks of a combination's jobs as the page's workers send them: the models module's
// replies, given here last chunk first, as workers may finish them.
std::string ClarvelChunks(const json& inputs, const char* seed, int combination, int jobs,
                          int perChunk, const std::vector<int>& skipped = {}) {
  std::vector<std::string> chunks;
  // The last chunk may be short: 5 jobs at 2 a chunk start at 0, 2 and 4, and the last asks for
  // min(2, 5 - 4) = 1 job.
  for (int first = 0; first < jobs; first += perChunk) {
    // What is skipped is named by a chunk's first job, and the whole chunk goes with it: at 2 a
    // chunk, {2} leaves out jobs 2 and 3. A number that starts no chunk, such as 3 here, would
    // leave out nothing.
    if (std::find(skipped.begin(), skipped.end(), first) != skipped.end()) continue;
    chunks.emplace_back(ct_clarvel_jobs(inputs["shape"].get<std::string>().c_str(),
                                        inputs["bias"].get<std::string>().c_str(),
                                        inputs["turnover"].get<std::string>().c_str(),
                                        inputs["max_periods"].get<std::string>().c_str(), seed,
                                        combination, first, std::min(perChunk, jobs - first)));
  }
  // The replies are joined as they are into one JSON array, walking backwards, so the chunk with
  // the highest job numbers stands first.
  std::string text = "[";
  for (auto chunk = chunks.rbegin(); chunk != chunks.rend(); ++chunk) {
    // A length above 1 means that something already follows the opening bracket, so the first
    // chunk gets no comma before it.
    if (text.size() > 1) text += ',';
    text += *chunk;
  }
  return text + "]";
}

std::string TamselChunks(const json& inputs, const char* seed, int combination, int jobs,
                         int perChunk) {
  // These chunks stay in the order of their jobs, unlike ClarvelChunks, so the two helpers between
  // them give the report both orders.
  std::string text = "[";
  for (int first = 0; first < jobs; first += perChunk) {
    if (text.size() > 1) text += ',';
    text += ct_tamsel2_jobs(inputs["rate"].get<std::string>().c_str(),
                            inputs["dist"].get<std::string>().c_str(),
                            inputs["runs"].get<std::string>().c_str(), seed, combination, first,
                            std::min(perChunk, jobs - first));
  }
  return text + "]";
}

// The page's collection of a plan's jobs, each combination's chunks made by `chunks`.
template <class MakeChunks>
std::string Collection(const json& plan, MakeChunks chunks) {
  // The seed is copied as the plan's text, so a value near 2^64 goes through the collection digit
  // for digit.
  json collected = {{"program", plan["program"]}, {"seed", plan["seed"]}, {"jobs", plan["jobs"]}};
  collected["combinations"] = json::array();
  // Counts the combination's place in the plan. The callback hands it to the workers' function as
  // the combination number, so it has to agree with the c of ToolReport or the two would seed
  // their jobs differently.
  int c = 0;
  for (const json& combination : plan["combinations"]) {
    // The chunks are parsed before they are put in, so that they nest as JSON arrays; the bare
    // text would be stored as one quoted string.
    collected["combinations"].push_back(
        {{"settings", combination["settings"]}, {"chunks", json::parse(chunks(combination, c))}});
    ++c;
  }
  return collected.dump();
}

// What the tools write: job j of combination c seeded JobSeed(S, c, j), run in order.
template <class Tool>
std::string ToolReport(const json& plan, std::uint64_t seed, OutputFormat format) {
  ct::report::ToolResults<Tool> results;
  results.seed = seed;
  // One scratch serves every job of every combination, one after the other.
  typename Tool::Scratch scratch;
  std::uint64_t c = 0;
  for (const json& combination : plan["combinations"]) {
    // The reference is into the vector and holds until the next emplace_back, so a combination is
    // filled completely before the next one is added.
    auto& whole = results.combinations.emplace_back();
    // The settings are read back from the plan's record rather than from the page's texts, so the
    // expected report rests on the same values as the collection, which carries that same record.
    whole.settings = Tool::SettingsFromJson(ct::report::Record(combination["settings"]));
    for (int j = 0; j < plan["jobs"].get<int>(); ++j)
      whole.jobs.push_back(Tool::RunJob(scratch, whole.settings,
                                        ct::JobSeed(seed, c, static_cast<std::uint64_t>(j)),
                                        ct::NoObserver{}));
    ++c;
  }
  return ct::report::FormatResults<Tool>(results, format);
}

TEST(ExperimentJobs, RefuseAChunkNotAllowedWithOneLine) {
  // Each row spoils one argument and keeps the others allowed, so the message can be about that
  // argument alone. A count of 0 is refused too, rather than answered with an empty chunk.
  const struct {
    const char* bias;
    const char* seed;
    int combination, first, count;
    std::string line;
  } cases[] = {
      {"x", "1", 0, 0, 1, "bias: 'x' is not allowed"},
      {"1%", "-1", 0, 0, 1, "seed: '-1'"},
      {"1%", "1", -1, 0, 1, "combination: counted from 0"},
      {"1%", "1", 0, -2, 1, "job: counted from 0"},
      {"1%", "1", 0, 0, 0, "count: '0' is not allowed"},
  };
  for (const auto& [bias, seed, combination, first, count, line] : cases) {
    const json reply = json::parse(
        ct_clarvel_jobs("pyramid", bias, "0.15", "100000", seed, combination, first, count));
    // A refusal is an object with an error in it, and both parts are checked before the error is
    // read.
    ASSERT_TRUE(reply.is_object() && reply.contains("error")) << reply.dump();
    EXPECT_NE(reply["error"].get<std::string>().find(line), std::string::npos) << reply.dump();
  }
  const json tamsel = json::parse(ct_tamsel2_jobs("5%", "flat", "10", "1", 0, 0, 1));
  ASSERT_TRUE(tamsel.is_object() && tamsel.contains("error")) << tamsel.dump();
  EXPECT_NE(tamsel["error"].get<std::string>().find("dist: 'flat'"), std::string::npos);
}

// The expected text comes from running the same jobs afresh in order, and whole reports are
// compared, so a job out of place or a number written differently fails the test.
TEST(ExperimentReport, IsTheToolsReportWhateverOrderTheChunksCameIn) {
  const json plan = ExperimentPlan({{"model", "clarvel"},
                                    {"shape", "pyramid,rectangle"},
                                    {"bias", "1%,7.25"},
                                    {"turnover", "0.3"},
                                    {"jobs", "5"},
                                    {"seed", "18446744073709551557"}});
  // With 5 jobs at 2 a chunk the collection holds job 4 first, then 2 and 3, then 0 and 1. The
  // seed here has to be the plan's, as the workers' function takes it as an argument of its own.
  const std::string collected = Collection(plan, [](const json& combination, int c) {
    return ClarvelChunks(combination["inputs"], "18446744073709551557", c, 5, 2);
  });
  const ExperimentReports reports = ExperimentReport(collected);
  EXPECT_EQ(reports.csv,
            ToolReport<ClarvelJobSet>(plan, 18446744073709551557ull, OutputFormat::Csv));
  EXPECT_EQ(reports.json,
            ToolReport<ClarvelJobSet>(plan, 18446744073709551557ull, OutputFormat::Json));

  const json tamsel = ExperimentPlan({{"model", "tamsel2"},
                                      {"rate", "10%,40%"},
                                      {"dist", "bimodal"},
                                      {"runs", "20"},
                                      {"jobs", "3"},
                                      {"seed", "11"}});
  // 3 jobs at 2 a chunk give one chunk of jobs 0 and 1 and a short one with job 2.
  const std::string tamselCollected = Collection(tamsel, [](const json& combination, int c) {
    return TamselChunks(combination["inputs"], "11", c, 3, 2);
  });
  const ExperimentReports tamselReports = ExperimentReport(tamselCollected);
  EXPECT_EQ(tamselReports.csv, ToolReport<TamselJobSet>(tamsel, 11, OutputFormat::Csv));
  EXPECT_EQ(tamselReports.json, ToolReport<TamselJobSet>(tamsel, 11, OutputFormat::Json));
}

TEST(ExperimentReport, OfAStoppedRunSaysSoInBothForms) {
  const json plan = ExperimentPlan(
      {{"model", "clarvel"}, {"bias", "5%"}, {"turnover", "0.3"}, {"jobs", "6"}, {"seed", "4"}});
  // Jobs 2 and 3 never came back.
  const std::string collected = Collection(plan, [](const json& combination, int c) {
    return ClarvelChunks(combination["inputs"], "4", c, 6, 2, {2});
  });
  const ExperimentReports reports = ExperimentReport(collected);
  const std::string& csv = reports.csv;
  const std::string header = csv.substr(0, csv.find('\n'));
  EXPECT_TRUE(header.ends_with(",jobs_asked")) << header;
  std::size_t lines = 0;
  // Here at is the newline before the line being read, so the header is passed over. The loop
  // needs the text to end in a newline: at + 1 then equals the size after the last line.
  for (std::size_t at = csv.find('\n'); at + 1 < csv.size(); at = csv.find('\n', at + 1)) {
    const std::string line = csv.substr(at + 1, csv.find('\n', at + 1) - at - 1);
    // The column gives the 6 jobs asked for, not the 4 that came back.
    EXPECT_TRUE(line.ends_with(",6")) << line;
    ++lines;
  }
  // Without this a report with a header and no lines would pass, as the loop would have checked
  // nothing.
  EXPECT_GT(lines, 0u);

  const json report = json::parse(reports.json);
  EXPECT_EQ(report["stopped"]["jobs_asked"], 6);
  EXPECT_EQ(report["results"][0]["jobs"], 4);  // the jobs behind the statistics
}

TEST(ExperimentReport, RefusesWhatTheToolsWouldNotHaveWritten) {
  const json plan = ExperimentPlan(
      {{"model", "clarvel"}, {"bias", "5%"}, {"turnover", "0.3"}, {"jobs", "2"}, {"seed", "4"}});
  const std::string twice = Collection(plan, [](const json& combination, int c) {
    // Asks for a single job, job 0, although the plan has 2, and gets that one reply inside the
    // outer brackets.
    const std::string chunk = ClarvelChunks(combination["inputs"], "4", c, 1, 1);
    // Takes off the brackets ClarvelChunks put round the reply, so that it can be written twice
    // into a new array: "[reply]" becomes "[reply,reply]".
    const std::string job = chunk.substr(1, chunk.size() - 2);
    std::string text(1, '[');
    text.append(job).append(1, ',').append(job).append(1, ']');
    return text;
  });
  // The last two collections both have an empty list of combinations, yet the one from tamsel1 has
  // to be refused for its program.
  const struct {
    std::string collected;
    std::string fault;
  } cases[] = {
      {twice, "is given twice"},
      {"not json", "is not JSON"},
      {R"({"program": "clarvel-cli", "seed": "1", "jobs": 2, "combinations": []})", "is empty"},
      {R"({"program": "tamsel1", "seed": "1", "jobs": 2, "combinations": []})",
       "not clarvel-cli or tamsel-cli"},
  };
  for (const auto& [collected, fault] : cases) {
    try {
      ExperimentReport(collected);
      // Reached when nothing was thrown. An exception of another type passes the catch below, and
      // GoogleTest then fails the test.
      ADD_FAILURE() << "accepted " << collected;
    } catch (const RecordError& error) {
      EXPECT_NE(std::string(error.what()).find(fault), std::string::npos) << error.what();
    }
  }
}

TEST(ToolReportReading, ReadsTheToolsReportsAndRefusesOtherFiles) {
  const json plan = ExperimentPlan({{"model", "clarvel"},
                                    {"shape", "rectangle"},
                                    {"bias", "1%,7.25"},
                                    {"turnover", "0.3"},
                                    {"jobs", "3"},
                                    {"seed", "9"}});
  const std::string text = ToolReport<ClarvelJobSet>(plan, 9, OutputFormat::Json);
  const json read = ReadToolReport(text);
  EXPECT_EQ(read["program"], "clarvel-cli");
  EXPECT_EQ(read["stopped"], false);
  // One shape and two biases make two entries; the size is settled first because the lines below
  // read index 1.
  ASSERT_EQ(read["entries"].size(), 2u);
  EXPECT_EQ(read["entries"][1]["label"], "rectangle, 7.25 points, turnover 0.3");
  // The seed is given back as text and the jobs as a number.
  EXPECT_EQ(read["entries"][1]["seed"], "9");
  EXPECT_EQ(read["entries"][1]["jobs"], 3);

  // Both spoiled files start from the report that was just read without complaint and change one
  // field each, so the refusal must come from that field.
  json wrongSize = json::parse(text);
  wrongSize["results"][0]["levels"][2]["size"] = 1;
  json partial = json::parse(text);
  partial["partial"] = true;
  const struct {
    std::string file;
    std::string fault;
  } cases[] = {
      {"{\"results\": [", "is not JSON"}, {"[1, 2]", "is not a report"},
      {R"({"results": []})", "is empty"}, {partial.dump(), "is a shard's partial result"},
      {wrongSize.dump(), "size"},
  };
  for (const auto& [file, fault] : cases) {
    try {
      ReadToolReport(file);
      // A whole report can be long, so the failure shows its first 80 characters.
      ADD_FAILURE() << "accepted " << file.substr(0, 80);
    } catch (const RecordError& error) {
      EXPECT_NE(std::string(error.what()).find(fault), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace ct::web
