// Inputs that would run the wrong settings, or end in a result that is not a number, are
// refused before any job runs, each with one line naming its option, exit status 2 and no
// output: an option without its value, a value given twice in a list, a bias beyond the model's
// range, a job set too large for the memory; what the user typed shows escaped where it is not
// printable. The outputs a user names are written wherever they lead: devices, pipes, standard
// output, a file behind a link.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/cli/tool_run.h"
#include "tests/cli/tools_under_test.h"

namespace {

using namespace ct::cli::testing;

struct Refusal {
  const char* name;
  const Tool* tool;
  Args arguments;
  std::string line;  // the whole line, or where `starts` its start
  bool starts = false;
};

const std::string kBiasAllowed =
    "allowed: 1% (2.01 points), 5% (4.58 points), a number of points from 0 to 1000, or a "
    "comma-separated list of them";
const std::string kSeeHelp = " (see clarvel-cli --help for the options and their values)";

TEST(InputRefusals, EachIsOneLineNamingItsOption) {
  const Refusal cases[] = {
      // An empty value names the option that has none, never the option after it.
      {"OptionAsValue",
       &kClarvel,
       {"--bias", "--jobs=3"},
       "clarvel-cli: --bias: needs a value; '--jobs=3', which follows it, is an option, not its "
       "value" +
           kSeeHelp},
      {"OptionAsValueSpaced",
       &kTamsel,
       {"--rate", "--jobs", "3"},
       "tamsel-cli: --rate: needs a value; '--jobs', which follows it, is an option, not its "
       "value (see tamsel-cli --help for the options and their values)"},
      {"LastOption",
       &kClarvel,
       {"--jobs", "3", "--bias"},
       "clarvel-cli: --bias: needs a value; none follows it" + kSeeHelp},
      {"EmptyAfterEquals",
       &kClarvel,
       {"--bias="},
       "clarvel-cli: --bias: needs a value; '--bias=' gives none" + kSeeHelp},
      {"MergeOption",
       &kClarvel,
       {"merge", "--output", "--format", "csv", "a"},
       "clarvel-cli: --output: needs a value; '--format', which follows it, is an option, not "
       "its value" +
           kSeeHelp},
      {"EmptyList",
       &kClarvel,
       {"--bias", ""},
       "clarvel-cli: --bias: '' is not a list; " + kBiasAllowed},
      // A value given twice would run its combinations twice.
      {"SameNameTwice",
       &kClarvel,
       {"--shape", "pyramid,rectangle,pyramid"},
       "clarvel-cli: --shape: 'pyramid' is given twice; allowed: pyramid, rectangle, 8 head-counts from level 1 up, parted by '/', each "
       "at least 1 and adding up to 1424, e.g. 500/350/200/150/100/74/40/10, or a "
       "comma-separated list of them, each once"},
      {"NameAndItsNumber",
       &kClarvel,
       {"--bias", "1%, 2.01"},
       "clarvel-cli: --bias: '2.01' is given twice, as '1%' first; " + kBiasAllowed +
           ", each once"},
      {"SameNumberWritten2Ways",
       &kClarvel,
       {"--turnover", "0.2,0.20"},
       "clarvel-cli: --turnover: '0.20' is given twice, as '0.2' first; allowed: a chance p with "
       "0 < p < 1, e.g. 0.15, or a comma-separated list of them, each once"},
      {"TamselRateTwice",
       &kTamsel,
       {"--rate", "5%,10%,5%"},
       "tamsel-cli: --rate: '5%' is given twice; allowed: 5%, 10%, 20%, 40%, a percentage p with 0% < p < 100%, or a comma-separated "
       "list of them, each once"},
      // Beyond 1000 points a bias changes no promotion; at 1.7e308 the sums overflowed.
      {"HugeBias",
       &kClarvel,
       {"--bias", "1.7e308"},
       "clarvel-cli: --bias: '1.7e308' is not allowed; " + kBiasAllowed},
      {"BiasJustOver",
       &kClarvel,
       {"--bias", "1000.5"},
       "clarvel-cli: --bias: '1000.5' is not allowed; " + kBiasAllowed},
      // What the user typed, shown so that the line stays one line of text.
      {"ControlCharacter",
       &kClarvel,
       {"--shape",
        "pyr\x01"
        "amid\nrectangle"},
       "clarvel-cli: --shape: 'pyr\\x01amid\\x0arectangle' is not allowed; allowed: pyramid, "
       "rectangle, 8 head-counts from level 1 up, parted by '/', each at least 1 and adding up "
       "to 1424, e.g. 500/350/200/150/100/74/40/10, or a comma-separated list of them"},
      {"NoUtf8",
       &kTamsel,
       {"--dist",
        "b\xff\xfe"
        "ell"},
       "tamsel-cli: --dist: 'b\\xff\\xfeell' is not allowed; allowed: bell, skew, bimodal, 7 weights of the categories 1 to 7, parted by '/', "
       "each from 0 to 1000000 and not all 0, e.g. 1/2/4/6/4/2/1, or a "
       "comma-separated list of them"},
      {"Utf8StaysAsItIs",
       &kTamsel,
       {"--dist", "b\xc3\xa9ll"},
       "tamsel-cli: --dist: 'b\xc3\xa9ll' is not allowed; allowed: bell, skew, bimodal, 7 weights of the categories 1 to 7, parted by '/', "
       "each from 0 to 1000000 and not all 0, e.g. 1/2/4/6/4/2/1, or a "
       "comma-separated list of them"},
      {"EscapeInAnOption",
       &kClarvel,
       {"--sh\x1b[31mape=pyramid"},
       "clarvel-cli: The following argument was not expected: --sh\\x1b[31mape=pyramid" + kSeeHelp},
      // Far more than any machine's memory holds: 100 combinations of 100,000,000 jobs.
      {"TooManyJobs",
       &kClarvel,
       {"--jobs", "100000000", "--turnover", "0.11,0.12,0.13,0.14,0.15,0.16,0.17,0.18,0.19,0.2",
        "--bias", "0,1,2,3,4,5,6,7,8,9"},
       "clarvel-cli: --jobs: '100000000' is too many for the memory here: 100 combinations of "
       "100000000 jobs would hold about 1.4 TB in their results, and ",
       true},
      {"TooManyTamselJobs",
       &kTamsel,
       {"--jobs", "100000000", "--rate", "5%,10%,20%,40%", "--dist", "bell,skew,bimodal"},
       "tamsel-cli: --jobs: '100000000' is too many for the memory here: 12 combinations of "
       "100000000 jobs would hold about 3.1 TB in their results, and ",
       true},
  };
  for (const Refusal& c : cases) {
    const ToolRun run = RunTool(c.tool->executable, c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    ASSERT_FALSE(run.err.empty()) << c.name;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.name << ": " << run.err;
    if (c.starts) {
      EXPECT_TRUE(run.err.starts_with(c.line)) << c.name << ": " << run.err;
      EXPECT_NE(run.err.find(" is available; allowed: at most "), std::string::npos) << run.err;
    } else {
      EXPECT_EQ(run.err, c.line + "\n") << c.name;
    }
  }
}

// The largest bias runs, and every number of its report is one.
TEST(InputRefusals, TheLargestBiasGivesNumbersOnly) {
  const ToolRun run = RunTool(kClarvel.executable, {"--bias", "1000", "--jobs", "3", "--seed", "2",
                                                    "--format", "json", "--compare"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json report = nlohmann::json::parse(run.out);
  int numbers = 0;
  const auto walk = [&](const nlohmann::json& value, auto&& self) -> void {
    if (value.is_structured()) {
      for (const auto& item : value)
        self(item, self);
      return;
    }
    EXPECT_FALSE(value.is_null()) << run.out;
    if (value.is_number()) ++numbers;
  };
  walk(report["results"], walk);
  EXPECT_GT(numbers, 100);
  // The top level's mean score: men's scores, each with the bias, a finite number of points.
  const double top = report["results"][0]["levels"][7]["mean_score"]["mean"];
  EXPECT_GT(top, 1000.0);
  EXPECT_LT(top, 1150.0);
}

// Where --output leads: a device or a pipe is written as it stands, standard output by its
// name, a file behind a link replaced with the link kept; a folder is refused.
TEST(Outputs, GoWhereverTheirPathLeads) {
  const std::string folder = FreshFolder("output-places");
  const Args run{"--jobs", "2", "--seed", "3", "--format", "csv"};
  const std::string expected = RunTool(kClarvel.executable, run).out;
  ASSERT_FALSE(expected.empty());

  const ToolRun null = RunTool(kClarvel.executable, Join(run, {"--output", "/dev/null"}));
  EXPECT_EQ(null.exitCode, 0) << null.err;
  EXPECT_EQ(null.out, "");

  const ToolRun out = RunTool(kClarvel.executable, Join(run, {"--output", "/dev/stdout"}));
  EXPECT_EQ(out.exitCode, 0) << out.err;
  EXPECT_EQ(out.out, expected) << "standard output, a file here, by its name";

  const std::string series = folder + "/series-null";
  const ToolRun both =
      RunTool(kClarvel.executable, Join(run, {"--series", "/dev/null", "--output", series}));
  EXPECT_EQ(both.exitCode, 0) << both.err;
  EXPECT_EQ(ReadFile(series), expected);

  // A pipe, as a shell's >(...) gives one: its reader gets the whole report.
  const std::string fifo = folder + "/pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string piped;
  std::thread reader([&] { piped = ReadFile(fifo); });
  const ToolRun throughPipe = RunTool(kClarvel.executable, Join(run, {"--output", fifo}));
  reader.join();
  EXPECT_EQ(throughPipe.exitCode, 0) << throughPipe.err;
  EXPECT_EQ(piped, expected);

  const std::string target = folder + "/target.csv";
  const std::string link = folder + "/link.csv";
  std::ofstream(target) << "older\n";
  ASSERT_EQ(::symlink("target.csv", link.c_str()), 0);
  const ToolRun linked = RunTool(kClarvel.executable, Join(run, {"--output", link}));
  EXPECT_EQ(linked.exitCode, 0) << linked.err;
  struct stat status {};
  ASSERT_EQ(::lstat(link.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode)) << "the link stays a link";
  EXPECT_EQ(ReadFile(target), expected);

  const ToolRun intoFolder = RunTool(kClarvel.executable, Join(run, {"--output", folder}));
  EXPECT_EQ(intoFolder.exitCode, 2);
  EXPECT_EQ(intoFolder.err, "clarvel-cli: --output: cannot write '" + folder +
                                "': it is a folder; allowed: a file in an existing, writable "
                                "folder, or a device such as /dev/null\n");
  EXPECT_EQ(FilesIn(folder),
            (std::vector<std::string>{"link.csv", "pipe", "series-null", "target.csv"}));
}

}  // namespace
