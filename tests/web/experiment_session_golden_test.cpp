// The experiment page's side of the service, byte for byte as it was when each case was
// kept (tests/web/golden/): the models' description the form is built from, the plans, the
// plots of whole runs (compared, at a precision) and of the tools' reports read back. A
// change that changes none of them on purpose leaves every file as it was; CT_WRITE_GOLDEN=1
// keeps what today's code gives instead.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "web/modules/experiment_session.h"
#include "web/modules/models_module.h"

namespace ct::web {
namespace {

using nlohmann::json;

// Reads the bytes as they stand; binary mode keeps line ends from being translated. A file that
// can't be opened gives an empty string and no error, so callers see a missing file as empty text.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text is the JSON indented by one space, with a newline at its end. A json object keeps its
// keys sorted, so the order in which the code adds fields doesn't show in the file.
void ExpectKept(const std::string& name, const json& made) {
  const std::string path = std::string(CT_WEB_GOLDEN) + "/" + name + ".json";
  const std::string text = made.dump(1) + "\n";
  // Being set is what counts, whatever the value, so CT_WRITE_GOLDEN=0 writes as well. Nothing is
  // compared in such a run: the file is overwritten and the test goes on.
  if (std::getenv("CT_WRITE_GOLDEN") != nullptr) {
    std::ofstream(path, std::ios::binary) << text;
    return;
  }
  EXPECT_EQ(text, ReadFile(path)) << name << " differs from what it was";
}

// A whole run on the session, every block's jobs sent back in one chunk each.
json RunWhole(const json& request) {
  ExperimentSession session;
  const json plan = session.Begin(request);
  // GoogleTest's ASSERT macros return without a value, so they can't stand in a function that
  // returns json; EXPECT notes the failure and goes on.
  EXPECT_FALSE(plan.contains("error")) << plan.dump();
  // The next blocks are asked for after all the chunks of the last ones are back, as a run to a
  // precision decides from the jobs so far whether it needs more.
  for (json next = session.NextBlocks(); !next["done"].get<bool>(); next = session.NextBlocks()) {
    for (const json& block : next["blocks"]) {
      const int c = block["combination"];
      const std::string settings = plan["combinations"][c]["settings"].dump();
      const std::string model = plan["model"];
      const std::string seed = plan["seed"];
      // A block runs from its first job up to, but not including, below, so the number of jobs is
      // below - from.
      const int from = block["from"];
      const int below = block["below"];
      const json reply = session.ChunkBack(
          c, ct_experiment_chunk(model.c_str(), settings.c_str(), seed.c_str(), c, from,
                                 below - from, plan["compare"].get<bool>() ? 1 : 0));
      EXPECT_FALSE(reply.contains("error")) << reply.dump();
    }
  }
  // The plan is kept beside the plots and the report, so a changed plan shows in the run's file
  // too.
  return {{"plan", plan}, {"figures", session.Figures()}, {"report", session.Report()}};
}

// These call the session's static functions, so no run is begun; the tamsel2 plan can therefore do
// without a seed.
TEST(ExperimentSessionGolden, DescriptionAndPlans) {
  ExpectKept("description", ExperimentSession::Description());
  ExpectKept("plan-clarvel", ExperimentSession::Plan({{"model", "clarvel"},
                                                      {"shape", "pyramid,rectangle"},
                                                      {"bias", "1%,7.25"},
                                                      {"jobs", "3"},
                                                      {"seed", "5"},
                                                      {"compare", "1"}}));
  ExpectKept("plan-tamsel2", ExperimentSession::Plan({{"model", "tamsel2"},
                                                      {"rate", "5%,40%"},
                                                      {"dist", "skew"},
                                                      {"precision", "0.1"},
                                                      {"statistic", "M:2:5"}}));
}

// The three runs cover a comparison for each model and a run to a precision. All give a seed,
// without which their files could not come out the same twice.
TEST(ExperimentSessionGolden, RunsTheirPlotsAndReports) {
  ExpectKept("run-clarvel-compared", RunWhole({{"model", "clarvel"},
                                               {"bias", "1%,5%"},
                                               {"turnover", "0.25"},
                                               {"max_periods", "30"},
                                               {"jobs", "6"},
                                               {"seed", "21"},
                                               {"compare", "1"}}));
  ExpectKept("run-clarvel-precision", RunWhole({{"model", "clarvel"},
                                                {"shape", "rectangle"},
                                                {"jobs", "200"},
                                                {"seed", "22"},
                                                {"precision", "0.05"},
                                                {"statistic", "women_share:8"}}));
  ExpectKept("run-tamsel2-compared", RunWhole({{"model", "tamsel2"},
                                               {"rate", "10%,40%"},
                                               {"dist", "bimodal"},
                                               {"runs", "20"},
                                               {"jobs", "4"},
                                               {"seed", "23"},
                                               {"compare", "1"}}));
}

TEST(ExperimentSessionGolden, ToolReportsReadBack) {
  for (const char* name : {"clarvel-compare-json", "clarvel-limit-json", "clarvel-precision-json",
                           "tamsel-compare-json", "tamsel-precision-json"}) {
    const std::string text = ReadFile(std::string(CT_CLI_GOLDEN) + "/" + name + ".out");
    // ReadFile gives empty text for a missing file. Stopping here keeps a wrong path from being
    // recorded as the kept answer when the golden files are being written.
    ASSERT_FALSE(text.empty()) << name;
    // The name does two jobs: it is the file name the reader is told, and with "read-" before it
    // the name of the kept file.
    ExpectKept(std::string("read-") + name, ExperimentSession::ReadToolReport(name, text));
  }
}

}  // namespace
}  // namespace ct::web
