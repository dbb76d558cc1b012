// Where results come from: every JSON report names its program, version, seed and the time it was
// made (pinned here by SOURCE_DATE_EPOCH, see CMakeLists.txt), and a command line that writes
// the same bytes again; --provenance DIR writes the outputs beside a Workflow Run RO-Crate
// that holds each one's SHA-256, and `replay DIR` runs it again and says in one line whether
// every output is byte-identical (0), or which is not (1), or that DIR holds no crate of its (2).
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/cli/tool_run.h"
#include "tests/cli/tools_under_test.h"

namespace {

using namespace ct::cli::testing;
using nlohmann::json;

// The same instant written twice: 1700000000 seconds after 1970-01-01 00:00:00 UTC is
// 2023-11-14T22:13:20Z. Reports are compared with the first and the environment is set from the
// second, so the two have to change together.
const std::string kPinnedTime = "2023-11-14T22:13:20Z";
const std::string kPinnedEpoch = "1700000000";

// The tools these tests start make their reports at the pinned time.
void PinTime() {
  // The last argument, 1, replaces a value already set, which matters after a test has put
  // something else there. The environment belongs to the whole test process, so the pin holds
  // until it is changed or unset. A failed assertion leaves only this function, not the test that
  // called it.
  ASSERT_EQ(::setenv("SOURCE_DATE_EPOCH", kPinnedEpoch.c_str(), 1), 0);
}

// Takes what stands between the first space and the first line end of the --version output:
// "clarvel-cli 1.2\n" has them at 11 and 15, so 15 - 11 - 1 = 3 characters from position 12 give
// "1.2".
std::string VersionOf(const Tool& tool) {
  const std::string line = RunTool(tool.executable, {"--version"}).out;
  return line.substr(line.find(' ') + 1, line.find_first_of("\n") - line.find(' ') - 1);
}

// Splits at white space alone and knows no quoting, so it recovers the arguments of a command line
// only when none of them holds a space.
Args Words(const std::string& line) {
  std::istringstream in(line);
  Args words;
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

// The entity of a crate's graph with this @id.
const json& Entity(const json& crate, const std::string& id) {
  // The reference returned points into the crate passed in, which must outlive it. When nothing
  // matches, the test is marked as failed and a static empty object is returned, so that the
  // reference is still valid; a fatal assertion could not be used in a function that returns a
  // value.
  for (const json& entity : crate["@graph"]) {
    if (entity["@id"] == id) return entity;
  }
  ADD_FAILURE() << "no entity " << id;
  static const json none = json::object();
  return none;
}

// Gives the first entity of the graph whose "@type" is exactly this string; as with Entity, the
// result lives only as long as the crate.
const json& Action(const json& crate) {
  for (const json& entity : crate["@graph"]) {
    if (entity["@type"] == "CreateAction") return entity;
  }
  ADD_FAILURE() << "no CreateAction";
  static const json none = json::object();
  return none;
}

TEST(Provenance, EveryJsonReportSaysWhereItComesFromAndItsCommandWritesItAgain) {
  PinTime();
  const std::string folder = FreshFolder("provenance-reports");
  // The two shards have to exist before the merge case below can read them. Both are run with seed
  // 8, which is the seed the merged report is then expected to name.
  for (const std::string k : {"1", "2"}) {
    ASSERT_EQ(
        RunTool(kClarvel.executable, {"--bias", "1%,5%", "--jobs", "5", "--seed", "8", "--compare",
                                      "--shard", k + "/2", "--output", folder + "/part" + k})
            .exitCode,
        0);
  }
  // The last seed is 2^64 - 1, the largest an unsigned 64-bit integer holds: it would not come
  // back unchanged from a signed integer or a double.
  const struct {
    const char* name;
    const Tool* tool;
    Args arguments;
    std::uint64_t seed;
  } cases[] = {
      {"Clarvel", &kClarvel, {"--shape", "rectangle,pyramid", "--jobs", "3", "--seed", "4"}, 4},
      {"ClarvelMerged", &kClarvel, {"merge", folder + "/part2", folder + "/part1"}, 8},
      {"TamselAimed",
       &kTamsel,
       {"--rate", "40%,5%", "--runs", "5", "--jobs", "400", "--precision", "0.2", "--statistic",
        "Pd:2:5", "--seed", "18446744073709551615"},
       18446744073709551615u},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(c.tool->executable, Join(c.arguments, {"--format", "json"}));
    ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
    const json report = json::parse(run.out);
    EXPECT_EQ(report["program"], c.tool->name + "-cli") << c.name;
    EXPECT_EQ(report["version"], VersionOf(*c.tool)) << c.name;
    EXPECT_EQ(report["seed"], c.seed) << c.name;
    EXPECT_EQ(report["created"], kPinnedTime) << c.name;
    const Args command = Words(report["command"]);
    // At least two words are needed, since the first is compared with the program's name and the
    // rest, from begin() + 1, become the arguments of the second run.
    ASSERT_GT(command.size(), 1u) << c.name;
    EXPECT_EQ(command.front(), c.tool->name + "-cli") << c.name;
    // The command names the program without its path, so the executable under test is started with
    // the remaining words. The bytes can only agree because the time is still pinned: "created" is
    // part of the report.
    const ToolRun again = RunTool(c.tool->executable, Args(command.begin() + 1, command.end()));
    EXPECT_EQ(again.out, run.out) << c.name << ": " << report["command"];
  }
}

TEST(Provenance, TheTimeIsTheClocksUnlessPinnedAndAPinThatIsNoTimeIsRefused) {
  // A clock time is not a count of seconds, so the run must end with exit code 2 and the whole
  // message below. The upper limit in that message is the last second of the year 9999.
  ASSERT_EQ(::setenv("SOURCE_DATE_EPOCH", "12:00", 1), 0);
  const ToolRun refused = RunTool(kTamsel.executable, {"--runs", "2", "--jobs", "2"});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_EQ(refused.err,
            "tamsel-cli: SOURCE_DATE_EPOCH: '12:00' is not allowed; allowed: the whole seconds "
            "since 1970-01-01 00:00:00 UTC at which the reports are made, up to 253402300799\n");
  ASSERT_EQ(::unsetenv("SOURCE_DATE_EPOCH"), 0);
  const ToolRun run = RunTool(kTamsel.executable,
                              {"--runs", "2", "--jobs", "2", "--seed", "1", "--format", "json"});
  // Pinned again as soon as the run by the clock is over, so that what follows in this process
  // does not inherit the unset variable.
  PinTime();
  const std::string created = json::parse(run.out)["created"];
  EXPECT_NE(created, kPinnedTime);
  // Timestamps of this fixed form sort as text in the order of time, so a string comparison is
  // enough. The bound lies after the pinned time and needs a machine whose clock is set to 2024 or
  // later.
  EXPECT_GE(created, std::string("2024-01-01T00:00:00Z")) << "today's, by the clock";
}

// A crate made by each tool, of each kind of output, replayed: with the time pinned, and by
// the clock (the replay makes its report at the time the crate recorded).
TEST(Provenance, ACrateHoldsEachOutputsDigestAndReplaysByteForByte) {
  // The replays' temporary folders go here.
  const std::string scratch = FreshFolder("provenance-scratch");
  const struct {
    const char* name;
    const Tool* tool;
    Args arguments;
    std::vector<std::string> outputs;  // as named in the crate, in order
    bool byTheClock;
  } cases[] = {
      {"ClarvelCsvAndSeries",
       &kClarvel,
       {"--bias", "1%,5%", "--jobs", "4", "--seed", "7", "--format", "csv", "--series",
        "trajectory.csv"},
       {"report.csv", "trajectory.csv"},
       false},
      {"ClarvelTableNamed",
       &kClarvel,
       {"--turnover", "0.3", "--jobs", "3", "--seed", "2", "--output", "table.txt", "--compare"},
       {"table.txt"},
       false},
      {"TamselJsonByTheClock",
       &kTamsel,
       {"--runs", "5", "--jobs", "3", "--format", "json"},  // the seed from the clock too
       {"report.json"},
       true},
      {"TamselShard",
       &kTamsel,
       {"--runs", "5", "--jobs", "7", "--seed", "3", "--shard", "2/3"},
       {"shard-2-of-3.json"},
       false},
  };
  PinTime();
  for (const auto& c : cases) {
    // Only the parent folder is made here; "run" is left for the tool to create.
    const std::string crate = FreshFolder(std::string("crate-") + c.name) + "/run";
    if (c.byTheClock) {
      ASSERT_EQ(::unsetenv("SOURCE_DATE_EPOCH"), 0);
    }
    const ToolRun run = RunTool(c.tool->executable, Join(c.arguments, {"--provenance", crate}));
    // Comes before the exit code is asserted, so a failure that ends the test cannot leave the
    // time unpinned. It also makes the replay of the clock's case run under a pin that differs
    // from the time in its crate: the bytes match only if the replay goes by the recorded time.
    PinTime();
    ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.name << ": the outputs are in the folder";
    // The crate's own order of outputs is kept in c.outputs for the checks of "result" below; this
    // copy is sorted for comparison with the folder's listing.
    std::vector<std::string> files = c.outputs;
    files.push_back("ro-crate-metadata.json");
    std::sort(files.begin(), files.end());
    EXPECT_EQ(FilesIn(crate), files) << c.name;

    const json metadata = json::parse(ReadFile(crate + "/ro-crate-metadata.json"));
    EXPECT_EQ(metadata["@context"][0], "https://w3id.org/ro/crate/1.1/context") << c.name;
    EXPECT_EQ(Entity(metadata, "ro-crate-metadata.json")["conformsTo"]["@id"],
              "https://w3id.org/ro/crate/1.1")
        << c.name;
    EXPECT_EQ(Entity(metadata, "./")["conformsTo"]["@id"], "https://w3id.org/ro/wfrun/process/0.5")
        << c.name;
    const json& action = Action(metadata);
    const std::string program = c.tool->name + "-cli";
    EXPECT_EQ(Entity(metadata, action["instrument"]["@id"])["softwareVersion"], VersionOf(*c.tool))
        << c.name;
    EXPECT_TRUE(action["description"].get<std::string>().starts_with(program + " ")) << c.name;
    // The settings in the command's order, each a PropertyValue.
    std::string fromSettings = program;
    // Rebuilds the command line from the settings: "clarvel-cli", then " --bias", then " 1%,5%". A
    // setting whose value is not a string adds its name alone. Any setting lost, added or out of
    // order makes the text differ from the description.
    for (const json& object : action["object"]) {
      const json& property = Entity(metadata, object["@id"]);
      EXPECT_EQ(property["@type"], "PropertyValue") << c.name;
      fromSettings.append(" ").append(property["name"].get<std::string>());
      if (property["value"].is_string())
        fromSettings.append(" ").append(property["value"].get<std::string>());
    }
    EXPECT_EQ(fromSettings, action["description"]) << c.name;
    // Fatal because the loop indexes "result" by the position of each expected output, and reading
    // past the end of a const JSON array is not checked.
    ASSERT_EQ(action["result"].size(), c.outputs.size()) << c.name;
    for (std::size_t i = 0; i < c.outputs.size(); ++i) {
      const json& file = Entity(metadata, action["result"][i]["@id"]);
      EXPECT_EQ(file["@id"], c.outputs[i]) << c.name;
      EXPECT_EQ(file["@type"], "File") << c.name;
      const std::string path = crate + "/" + c.outputs[i];
      // The digest is worked out by a separate program, not by the tool that recorded it.
      // sha256sum prints the digest, two spaces, the path as given and a line end.
      const ToolRun digest = RunTool("/usr/bin/sha256sum", {path});
      EXPECT_EQ(digest.out, file["sha256"].get<std::string>() + "  " + path + "\n") << c.name;
      EXPECT_EQ(file["contentSize"], std::to_string(ReadFile(path).size())) << c.name;
    }

    // Set for the replay alone, so that its temporary folders land in scratch, where the listing
    // at the end of the loop must find nothing. All cases share scratch, so what one leaves behind
    // would fail the later ones too.
    ASSERT_EQ(::setenv("TMPDIR", scratch.c_str(), 1), 0);
    const ToolRun replay = RunTool(c.tool->executable, {"replay", crate});
    ASSERT_EQ(::unsetenv("TMPDIR"), 0);
    EXPECT_EQ(replay.exitCode, 0) << c.name << ": " << replay.err;
    std::string names;
    for (const std::string& output : c.outputs)
      names += (names.empty() ? "" : ", ") + output;
    EXPECT_EQ(replay.out, "replay: every output is byte-identical to the one recorded in '" +
                              crate + "' (" + names + "), made again by " + program + " " +
                              VersionOf(*c.tool) + "\n")
        << c.name;
    EXPECT_EQ(replay.err, "") << c.name;
    EXPECT_EQ(FilesIn(scratch), std::vector<std::string>{})
        << c.name << ": the replay leaves nothing behind";
  }
}

TEST(Provenance, AReplayThatDiffersOrHasNoCrateSaysSoInOneLine) {
  PinTime();
  const std::string crate = FreshFolder("provenance-replayed") + "/run";
  ASSERT_EQ(RunTool(kClarvel.executable,
                    {"--jobs", "3", "--seed", "5", "--format", "csv", "--provenance", crate})
                .exitCode,
            0);
  const std::string metadata = ReadFile(crate + "/ro-crate-metadata.json");
  // Copies the good crate and replaces the first occurrence of a text in its metadata, leaving the
  // outputs as they were. As "run" does not exist yet in the new folder, cp makes the copy under
  // that name and not inside it. The text must occur exactly as written, spaces included, or the
  // edit is reported as a failure.
  const auto edited = [&](const std::string& name, const std::string& from, const std::string& to) {
    const std::string folder = FreshFolder("provenance-edited-" + name) + "/run";
    EXPECT_EQ(RunTool("/bin/cp", {"-r", crate, folder}).exitCode, 0);
    std::string text = metadata;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    // The unnamed stream is closed at the end of this statement, so the edited metadata is written
    // out before a replay reads it.
    std::ofstream(folder + "/ro-crate-metadata.json") << text;
    return folder;
  };
  const json parsed = json::parse(metadata);
  std::string digest;
  for (const json& entity : parsed["@graph"]) {
    if (entity["@id"] == "report.csv") digest = entity["sha256"];
  }
  // Exit code 1 is for a replay that ran and gave other bytes, 2 for a folder that cannot be
  // replayed. Sixty-four zeros still have the form of a SHA-256, so that case gets as far as the
  // comparison. The run above was given no 5%, so the edited setting must be one the crate records
  // although the command line left it out.
  const struct {
    const char* name;
    const Tool* tool;
    std::string folder;
    int exitCode;
    std::string line;
  } cases[] = {
      {"AnotherDigest", &kClarvel, edited("digest", digest, std::string(64, '0')), 1,
       "clarvel-cli: replay: report.csv differs from the one recorded in '"},
      {"AnotherSetting", &kClarvel, edited("setting", "\"value\": \"5%\"", "\"value\": \"1%\""), 1,
       "clarvel-cli: replay: report.csv differs from the one recorded in '"},
      {"NoCrate", &kClarvel, FreshFolder("provenance-empty"), 2, "clarvel-cli: replay: '"},
      {"NotJson", &kClarvel, edited("json", "{", "{{"), 2, "clarvel-cli: replay: '"},
      {"AnotherTool", &kTamsel, crate, 2,
       "tamsel-cli: replay: '" + crate +
           "/ro-crate-metadata.json': is a run of clarvel-cli, not of tamsel-cli: replay it with "
           "clarvel-cli replay; allowed: a folder that tamsel-cli --provenance wrote, holding its "
           "ro-crate-metadata.json\n"},
  };
  for (const auto& c : cases) {
    const ToolRun replay = RunTool(c.tool->executable, {"replay", c.folder});
    EXPECT_EQ(replay.exitCode, c.exitCode) << c.name << ": " << replay.err;
    EXPECT_EQ(replay.out, "") << c.name;
    // Only the beginning is compared, since most cases list just the first part of their message;
    // the count of line ends then shows that it is a single line.
    EXPECT_TRUE(replay.err.starts_with(c.line)) << c.name << ": " << replay.err;
    EXPECT_EQ(std::count(replay.err.begin(), replay.err.end(), '\n'), 1) << c.name;
  }
}

TEST(Provenance, OutputsOutsideTheFolderOrAFolderThatIsAFileAreRefused) {
  const std::string folder = FreshFolder("provenance-refused");
  std::ofstream(folder + "/file") << "a file\n";
  // The metadata file's name is a plain one, yet it is refused for an output because the crate's
  // description is written under it.
  const struct {
    const char* name;
    Args arguments;
    std::string line;
  } cases[] = {
      {"OutputElsewhere",
       {"--output", "elsewhere/report.csv", "--provenance", folder + "/run"},
       "clarvel-cli: --output: 'elsewhere/report.csv' is not allowed with --provenance; "
       "allowed: a plain file name, written into the provenance folder (not "
       "ro-crate-metadata.json)\n"},
      {"SeriesAsTheCrate",
       {"--series", "ro-crate-metadata.json", "--provenance", folder + "/run"},
       "clarvel-cli: --series: 'ro-crate-metadata.json' is not allowed with --provenance; "
       "allowed: a plain file name, written into the provenance folder (not "
       "ro-crate-metadata.json)\n"},
      {"FolderIsAFile",
       {"--provenance", folder + "/file"},
       "clarvel-cli: --provenance: '" + folder +
           "/file' is not a folder; allowed: a folder, or a new one in an existing folder\n"},
  };
  for (const auto& c : cases) {
    const ToolRun run = RunTool(kClarvel.executable, Join(c.arguments, {"--jobs", "2"}));
    EXPECT_EQ(run.exitCode, 2) << c.name;
    EXPECT_EQ(run.err, c.line) << c.name;
  }
  // Shows that the refusals came before any output was written: the file put there at the start is
  // still the only one listed.
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"file"}) << "nothing made";
}

}  // namespace
