// Partial results with a tiny tool whose settings are a letter and whose jobs are numbers:
// the shards' files merged in any order give back exactly the whole job set's results, and a
// merge that is not of all shards of one job set is refused naming the file and the fault.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/common/interruption.h"
#include "cli/common/partial_result.h"
#include "common/experiment/partial_result_text.h"
#include "tests/cli/tool_run.h"

namespace {

using namespace ct::cli;
using ct::cli::testing::FreshFolder;
using ct::experiment::PartialResultText;
namespace shard_file = ct::experiment::shard_file;
using ct::report::JobSetResults;
using ct::report::Record;
using ct::report::RecordedModel;
using ct::report::Shard;
using nlohmann::json;

// The least a tool has to supply for its results to be written and merged: a program name, its two
// types, and conversions to and from JSON. The name is stored in each file's head, and a merge
// refuses a file that carries another one.
struct LetterTool {
  using Settings = char;
  using JobResult = double;
  static constexpr std::string_view kProgram = "letter-cli";

  // The letter is wrapped in a string because the JSON library would store a bare char as a
  // number.
  static json SettingsToJson(char letter) { return {{"letter", std::string(1, letter)}}; }
  static char SettingsFromJson(const Record& record) {
    const Record letter = record.Field("letter");
    // Refusing through the field's own record puts its path into the message, as in "field
    // combinations[1].settings.letter is not one letter". The length is checked first because the
    // return below takes the first character.
    if (letter.Text().size() != 1) letter.Refuse("is not one letter");
    return letter.Text()[0];
  }
  // The job number is written beside the value although JobFromJson does not read it; the merge
  // relies on it to find jobs that are repeated, foreign to the shard or missing.
  static json JobToJson(int job, double value) { return {{"job", job}, {"value", value}}; }
  // A tool may also refuse a record with an exception of its own.
  static double JobFromJson(const Record& record) {
    const double value = record.Field("value").Real();
    // Unlike Refuse, a plain exception knows no field, so the merge can only report the file as
    // "malformed (negative value)".
    if (value < 0) throw std::invalid_argument("negative value");
    return value;
  }
};

// Stops the build here, with the concept named, if LetterTool no longer fits what the templates
// below ask for.
static_assert(RecordedModel<LetterTool>);

// Job j of combination c is worth 10 c + j; a shard's results hold only its own jobs.
JobSetResults<char, double> Results(int jobs, const Shard& shard) {
  JobSetResults<char, double> results;
  results.seed = 5;
  results.combinations.resize(2);
  results.combinations[0].settings = 'a';
  results.combinations[1].settings = 'b';
  // For shard 2/3 of 5 jobs, Runs picks jobs 1 and 4, so the first combination holds 1 and 4 and
  // the second 11 and 14. No two jobs below 10 share a value, so a result merged into the wrong
  // place shows.
  for (std::size_t c = 0; c < 2; ++c) {
    for (int job = 0; job < jobs; ++job) {
      // Jobs are appended in ascending order, so a position in the list is the shard's slot, not
      // the job number.
      if (shard.Runs(job)) results.combinations[c].jobs.push_back(10.0 * c + job);
    }
  }
  return results;
}

// Gives each test a folder and the means to fill it with shard files, intact or altered.
// GoogleTest builds a new fixture object for every test, so folder_ is set up anew each time.
class PartialResultTest : public ::testing::Test {
 protected:
  // Writes shard k/n of a job set of `jobs` jobs per combination; returns the file's path.
  std::string WriteShard(int k, int n, int jobs = 5) {
    const Shard shard{k, n};
    // The name carries both numbers, so shards of different splits can lie side by side; the
    // expected messages also rely on it, as with 'part2of3'.
    return Write("part" + std::to_string(k) + "of" + std::to_string(n),
                 PartialResultText<LetterTool>(shard, jobs, Results(jobs, shard)));
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = folder_ + "/" + name;
    // The stream is a temporary, closed at the end of this statement, so the text is written out
    // before the path is handed on.
    std::ofstream(path) << text;
    return path;
  }
  // The message MergePartialResults refuses the files with.
  std::string Refusal(const std::vector<std::string>& files) {
    try {
      MergePartialResults<LetterTool>(files);
    } catch (const UsageError& error) {
      // Only a UsageError counts as a refusal; any other exception leaves this function and fails
      // the test.
      return error.what();
    }
    // Returned instead of failing here, so that the caller's comparison shows which message was
    // expected.
    return "accepted";
  }

  const std::string folder_ = FreshFolder("partial-results");
};

// Five jobs do not divide evenly by three: the shards hold jobs 0 and 3, jobs 1 and 4, and job 2
// alone. The merge therefore has to interleave lists of different lengths to get back 0 to 4.
TEST_F(PartialResultTest, ShardsMergedInAnyOrderGiveTheWholeJobSet) {
  const std::string one = WriteShard(1, 3);
  const std::string two = WriteShard(2, 3);
  const std::string three = WriteShard(3, 3);
  // The single shard 1/1 runs every job, which gives the reference without going through any file.
  const JobSetResults<char, double> whole = Results(5, Shard{1, 1});
  // The second order starts with the shortest shard, so the result must not depend on which file
  // is read first.
  for (const auto& files : {std::vector{one, two, three}, std::vector{three, one, two}}) {
    const JobSetResults<char, double> merged = MergePartialResults<LetterTool>(files);
    EXPECT_EQ(merged.seed, 5u);
    // Asserted, because the loop below indexes both combinations.
    ASSERT_EQ(merged.combinations.size(), 2u);
    for (std::size_t c = 0; c < 2; ++c) {
      EXPECT_EQ(merged.combinations[c].settings, whole.combinations[c].settings);
      EXPECT_EQ(merged.combinations[c].jobs, whole.combinations[c].jobs);
    }
  }
}

TEST_F(PartialResultTest, AFileHoldsItsShardsJobsOnlyAndNamesItsWriter) {
  const json file = json::parse(PartialResultText<LetterTool>(Shard{2, 3}, 5, Results(5, {2, 3})));
  // Parsed trees are compared, so neither the spacing nor the order of fields in the literal
  // matters here.
  EXPECT_EQ(file.at("partial"), json::parse(R"({"program": "letter-cli", "version": "1.0.0",
                                                 "shard": 2, "shards": 3})"));
  EXPECT_EQ(file.at("seed"), 5);
  // The number of jobs in the whole set, not the two this shard holds; a merge needs it to tell
  // which jobs are missing.
  EXPECT_EQ(file.at("jobs"), 5);
  // The second combination's jobs 1 and 4 are worth 10 + 1 and 10 + 4.
  EXPECT_EQ(file.at("combinations").at(1), json::parse(R"({"settings": {"letter": "b"},
                            "jobs": [{"job": 1, "value": 11.0}, {"job": 4, "value": 14.0}]})"));
}

// Written a record at a time, a file is byte for byte the compact dump of its whole tree,
// also for a shard without jobs.
TEST_F(PartialResultTest, AFileIsTheDumpOfItsWholeTree) {
  // With three jobs, shard 4/4 would start at job 3, which is past the end, so its lists are
  // empty.
  for (const Shard shard : {Shard{1, 1}, Shard{2, 3}, Shard{3, 3}, Shard{4, 4}}) {
    const std::string text = PartialResultText<LetterTool>(shard, 3, Results(3, shard));
    // The library keeps an object's fields sorted by name, so dumping the parsed text again
    // matches only if the writer put them in that order, without spaces and with numbers in the
    // library's form.
    EXPECT_EQ(text, json::parse(text).dump() + "\n") << shard.index << "/" << shard.count;
  }
  // The check above would also pass if a field were left out altogether; this literal fixes the
  // full content.
  EXPECT_EQ(PartialResultText<LetterTool>(Shard{4, 4}, 3, Results(3, Shard{4, 4})),
            R"({"combinations":[{"jobs":[],"settings":{"letter":"a"}},)"
            R"({"jobs":[],"settings":{"letter":"b"}}],"jobs":3,)"
            R"("partial":{"program":"letter-cli","shard":4,"shards":4,"version":"1.0.0"},"seed":5})"
            "\n");
}

TEST_F(PartialResultTest, RefusesWhatIsNotAllShardsOfOneJobSet) {
  const std::string one = WriteShard(1, 2);
  const std::string two = WriteShard(2, 2);
  // Shard 2/2 of 5 jobs holds jobs 1 and 3, worth 1.0 and 3.0, then 11.0 and 13.0. The patterns in
  // the cases below are pieces of this compact text and must change along with its form.
  const std::string text = ct::cli::testing::ReadFile(two);
  // The second shard's file with `from` replaced by `to` (and a second pair, if given).
  auto edited = [&](const std::string& name, const std::string& from, const std::string& to,
                    const std::string& from2 = "", const std::string& to2 = "") {
    std::string changed = text;
    for (const auto& [old, now] : {std::pair{from, to}, std::pair{from2, to2}}) {
      // An empty pattern means that no second pair was given.
      if (old.empty()) continue;
      // Only the first match is replaced, so \"job\":1 alters the first combination alone. The
      // pattern \"jobs\":5 can only hit the total, as the lists of the same name go on with a
      // bracket.
      const auto at = changed.find(old);
      // A pattern that no longer occurs is reported here, and then replace throws on the invalid
      // position, so a stale case cannot pass unnoticed.
      EXPECT_NE(at, std::string::npos) << old;
      changed.replace(at, old.size(), now);
    }
    return Write(name, changed);
  };
  const std::string allowed = "; allowed: the partial results of all shards of one batch";
  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::string message;
  };
  // All files are written while this list is built, before the first merge, so each edited copy
  // needs a name of its own or it would overwrite another. The first file listed is the measure
  // for the rest: when the edited copy goes first, the untouched one is blamed. Where two faults
  // are present, the case fixes which is named: seed before jobs, and job 1 before job 3. The
  // jobs-text edit moves the old list to a field x, so that the text stays valid JSON and only the
  // type of jobs is wrong.
  const std::vector<Case> cases = {
      {"NoFiles", {}, "merge: no files given; allowed: one file per shard"},
      {"MissingShard", {one}, "merge: shard 2/2 is missing" + allowed},
      {"RepeatedShard", {one, one, two}, "merge: '" + one + "': repeats shard 1" + allowed},
      {"Unreadable",
       {one, folder_ + "/none"},
       "merge: '" + folder_ + "/none': cannot be read: No such file or directory" + allowed},
      {"AFolder",
       {one, folder_},
       "merge: '" + folder_ + "': cannot be read: Is a directory" + allowed},
      {"NotJson",
       {one, Write("broken", "{\"partial\": ")},
       "merge: '" + folder_ + "/broken': is not JSON" + allowed},
      {"OtherProgram",
       {one, edited("other", "letter-cli", "number-cli")},
       "merge: '" + folder_ + "/other': is a result of number-cli" + allowed},
      {"OtherVersion",
       {one, edited("old", "1.0.0", "0.9")},
       "merge: '" + folder_ + "/old': was written by version 0.9" + allowed},
      {"OtherSeed",
       {one, edited("seed", "\"seed\":5", "\"seed\":6")},
       "merge: '" + folder_ + "/seed': is of another batch: field seed is 6, the first file's 5" +
           allowed},
      {"OtherJobs",
       {one, edited("jobs", "\"jobs\":5", "\"jobs\":4")},
       "merge: '" + folder_ + "/jobs': is of another batch: field jobs is 4, the first file's 5" +
           allowed},
      {"SeedNamedBeforeJobs",
       {one, edited("seed-and-jobs", "\"jobs\":5,\"partial\"", "\"jobs\":4,\"partial\"",
                    "\"seed\":5", "\"seed\":7")},
       "merge: '" + folder_ +
           "/seed-and-jobs': is of another batch: field seed is 7, the first file's 5" + allowed},
      {"FewerCombinations",
       {one, edited("one-combination",
                    ",{\"jobs\":[{\"job\":1,\"value\":11.0},{\"job\":3,\"value\":13.0}],"
                    "\"settings\":{\"letter\":\"b\"}}",
                    "")},
       "merge: '" + folder_ +
           "/one-combination': is of another batch: field combinations has 1 item, the first "
           "file's 2" +
           allowed},
      {"OtherSettings",
       {one, edited("settings", "\"b\"", "\"c\"")},
       "merge: '" + folder_ +
           "/settings': is of another batch: field combinations[1].settings.letter is 'c', the "
           "first file's 'b'" +
           allowed},
      {"SettingsWithAFieldMore",
       {one, edited("more", "{\"letter\":\"a\"}", "{\"letter\":\"a\",\"note\":1}")},
       "merge: '" + folder_ +
           "/more': is of another batch: field combinations[0].settings.note is not in the "
           "first file" +
           allowed},
      {"SettingsWithAFieldLess",
       {edited("first-more", "{\"letter\":\"b\"}", "{\"letter\":\"b\",\"note\":1}"), one},
       "merge: '" + one + "': is of another batch: field combinations[1].settings.note is missing" +
           allowed},
      {"OtherShardCount",
       {one, WriteShard(2, 3)},
       "merge: '" + folder_ + "/part2of3': is a shard of 3, the first file of 2" + allowed},
      {"JobOfAnotherShard",
       {one, edited("foreign", "\"job\":1", "\"job\":2")},
       "merge: '" + folder_ + "/foreign': holds job 2, which is not of its shard" + allowed},
      {"JobTwice",
       {one, edited("twice", "\"job\":3", "\"job\":1")},
       "merge: '" + folder_ + "/twice': holds job 1 twice" + allowed},
      {"JobMissing",
       {one, edited("short", ",{\"job\":3,\"value\":3.0}", "")},
       "merge: job 3 is in none of the files" + allowed},
      {"LowestOfJobsMissingNamed",
       {edited("empty", "[{\"job\":1,\"value\":1.0},{\"job\":3,\"value\":3.0}]", "[]"), one},
       "merge: job 1 is in none of the files" + allowed},
      {"NotAnObject",
       {one, Write("list", "[1, 2]")},
       "merge: '" + folder_ + "/list': is not a partial result (no object of fields)" + allowed},
      {"NoHead",
       {one, Write("headless", R"({"seed": 5, "jobs": 5, "combinations": []})")},
       "merge: '" + folder_ + "/headless': field partial is missing" + allowed},
      {"ShardNotWhole",
       {one, edited("half", "\"shard\":2", "\"shard\":1.5")},
       "merge: '" + folder_ +
           "/half': field partial.shard is 1.5, not a whole number from 1 to 2147483647" + allowed},
      {"SeedNegative",
       {one, edited("negative-seed", "\"seed\":5", "\"seed\":-5")},
       "merge: '" + folder_ +
           "/negative-seed': field seed is -5, not a whole number from 0 to "
           "18446744073709551615" +
           allowed},
      {"JobsBeyondAnyJobSet",
       {one, edited("many", "\"jobs\":5", "\"jobs\":10000000000")},
       "merge: '" + folder_ +
           "/many': field jobs is 10000000000, not a whole number from 1 to 100000000" + allowed},
      {"JobsNotAList",
       {one, edited("jobs-text", "\"jobs\":[{\"job\":1", "\"jobs\":\"none\",\"x\":[{\"job\":1")},
       "merge: '" + folder_ + "/jobs-text': field combinations[0].jobs is not a list" + allowed},
      {"ValueMissing",
       {one, edited("no-value", ",\"value\":11.0", "")},
       "merge: '" + folder_ + "/no-value': field combinations[1].jobs[0].value is missing" +
           allowed},
      {"SettingsTheToolRefuses",
       {one, edited("two-letters", "\"b\"", "\"bb\"")},
       "merge: '" + folder_ +
           "/two-letters': field combinations[1].settings.letter is not one letter" + allowed},
      {"RecordTheToolRefuses",
       {one, edited("negative", "\"value\":3.0", "\"value\":-3.0")},
       "merge: '" + folder_ + "/negative': is malformed (negative value)" + allowed},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Refusal(c.files), c.message) << c.name;
}

// Two records that differ are told apart by the first field that differs, objects field by
// field in the order of their names, lists item by item; a single value is shown as written.
TEST(FirstDifference, NamesTheFirstFieldThatDiffers) {
  struct Case {
    const char* name;
    const char* record;
    const char* first;
    std::string difference;
  };
  // The path grows from the name passed in: from s, a step into a field adds its name and a step
  // into a list adds the index, as in s.a.b[1].c. FirstByName writes max_periods before bias in
  // both records, yet bias is reported, because names are taken in sorted order. Missing and Extra
  // are the same pair swapped, which shows that the two arguments are not interchangeable.
  const std::vector<Case> cases = {
      {"Number", R"({"bias": 2, "shape": "pyramid"})", R"({"bias": 4.58, "shape": "pyramid"})",
       "field s.bias is 2, the first file's 4.58"},
      {"Name", R"({"bias": 2, "shape": "pyramid"})", R"({"bias": 2, "shape": "rectangle"})",
       "field s.shape is 'pyramid', the first file's 'rectangle'"},
      {"FirstByName", R"({"max_periods": 9, "bias": 1})", R"({"max_periods": 8, "bias": 2})",
       "field s.bias is 1, the first file's 2"},
      {"Nested", R"({"a": {"b": [1, {"c": true}]}})", R"({"a": {"b": [1, {"c": false}]}})",
       "field s.a.b[1].c is true, the first file's false"},
      {"ListLength", R"({"a": [1]})", R"({"a": [1, 2]})",
       "field s.a has 1 item, the first file's 2"},
      {"Missing", R"({"a": 1})", R"({"a": 1, "b": 2})", "field s.b is missing"},
      {"Extra", R"({"a": 1, "b": 2})", R"({"a": 1})", "field s.b is not in the first file"},
      {"OtherKinds", R"({"a": [1]})", R"({"a": 1})", "field s.a differs from the first file's"},
      {"Whole", R"(5)", R"(6)", "field s is 5, the first file's 6"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shard_file::FirstDifference(json::parse(c.record), json::parse(c.first), "s"),
              c.difference)
        << c.name;
  }
}

// Stopping a merge while it reads: a stop asked before the reading begins reads nothing (a
// missing file would be refused otherwise); a signal that comes while a shard is awaited
// through a FIFO nobody writes to ends the merge at once, whether it comes just before the
// open or during it, as the tool's main does with Interrupted.
TEST_F(PartialResultTest, AMergeAskedToStopReadsNoFurther) {
  // The request is kept outside the merge's arguments, so it is cleared first, in case something
  // is left from before, and again at the end, lest it stop merges in later tests.
  ClearInterruption();
  RequestInterruption(SIGTERM);
  // The exception's type is the proof: had the file been opened, the merge would have thrown a
  // UsageError instead.
  EXPECT_THROW(MergePartialResults<LetterTool>({folder_ + "/missing"}), Interrupted);
  ClearInterruption();
}

TEST_F(PartialResultTest, ASignalWhileAShardIsAwaitedEndsTheMergeAtOnce) {
  const std::string fifo = folder_ + "/never-written";
  // Opening a FIFO for reading blocks until someone opens it for writing, which here never
  // happens, so only the signal can end the wait.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The statement runs in a child process, so its alarm, handlers and exit leave the test program
  // alone. The handlers must be in place before the thread sends SIGINT, whose default action
  // would kill the child. The expected status is 128 plus SIGINT's number, 2, and the pattern,
  // anchored at both ends, leaves no room for other text on standard error.
  EXPECT_EXIT(
      {
        ::alarm(30);  // a merge that went on waiting would end killed, not at 130
        ClearInterruption();
        InstallInterruptionHandlers("letter-cli");
        std::thread([] { ::kill(::getpid(), SIGINT); }).detach();
        try {
          // The first file is a real shard, so the merge gets past it and waits on the second. If
          // it returned normally, the _exit(0) below would give the wrong status and fail the
          // test.
          MergePartialResults<LetterTool>({WriteShard(1, 2), fifo});
        } catch (const Interrupted&) {
          ::_exit(ReportInterruption());
        }
        ::_exit(0);
      },
      ::testing::ExitedWithCode(130), "^letter-cli: interrupted by SIGINT\n$");
}

}  // namespace
