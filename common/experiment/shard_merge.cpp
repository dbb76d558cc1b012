/*
 * Checks that the partial results given to a merge belong together, and words the refusals. A
 * file's text is parsed, its head is read and held against the first file's, then its settings are
 * compared with the first file's and its job numbers with its own head. CheckSameJobSet fills the
 * list of shard indexes file by file, and that list must be complete before CheckEveryShardGiven
 * looks for a gap. Where two files disagree on a value, FirstDifference walks both down to the
 * place where they part.
 */
#include "common/experiment/shard_merge.h"

#include <algorithm>
#include <limits>

#include "common/job_set_settings.h"
#include "common/report/version.h"

namespace ct::experiment::shard_file {

using nlohmann::json;

namespace {

const std::string kAllowed = "allowed: the partial results of all shards of one batch";

[[noreturn]] void RefuseOtherJobSet(const std::string& file, const std::string& difference) {
  Refuse(file, "is of another batch: " + difference);
}

// A single value as the refusals of records show it: a name in single quotes, a number as
// written.
std::string ValueText(const json& value) {
  if (!value.is_string()) return value.dump();
  std::string text(1, '\'');
  text.append(value.get_ref<const std::string&>()).push_back('\'');
  return text;
}

std::string ItemsText(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " item" : " items");
}

}  // namespace

void Refuse(const std::string& file, const std::string& what) {
  throw MergeRefused("merge: '" + file + "': " + what + "; " + kAllowed);
}

json Parse(const std::string& file, std::string_view text) {
  try {
    return json::parse(text);
  } catch (const json::exception&) {
    // Refuse throws, so a syntax error leaves here as MergeRefused with the file's name and no
    // path ends without a value.
    Refuse(file, "is not JSON");
  }
}

Head ReadHead(std::string_view program, const std::string& file, const Record& root) {
  const Record partial = root.Field("partial");
  // Program and version are tested before the other fields, so a file of another tool or version
  // is refused as such and not for some field it lacks.
  const std::string writer = partial.Field("program").Text();
  if (writer != program) Refuse(file, "is a result of " + writer);
  const std::string version = partial.Field("version").Text();
  if (version != ct::report::kVersion) Refuse(file, "was written by version " + version);
  Head head;
  constexpr std::int64_t kMostInt = std::numeric_limits<int>::max();
  head.shard.index = static_cast<int>(partial.Field("shard").Whole(1, kMostInt));
  head.shard.count = static_cast<int>(partial.Field("shards").Whole(1, kMostInt));
  // Each number was bounded only by itself, so shard 3 of 2 gets as far as this test.
  // CheckEveryShardGiven relies on every index lying in 1..count.
  if (head.shard.index > head.shard.count) Refuse(file, "names no valid shard");
  head.seed = root.Field(kSeedSetting.field).Count(kSeedSetting);
  head.jobs = root.Field(kJobsSetting.field).Count(kJobsSetting);
  // Frame writes this field only for a compared job set, so a file without it keeps the default,
  // false.
  if (const std::optional<Record> compared = root.OptionalField("compare"))
    head.compared = compared->Flag();
  return head;
}

int ReadJobNumber(const std::string& file, const Head& head, const Record& job) {
  // Read over the whole int range, not 0 to jobs - 1, so that a number outside the job set reaches
  // the refusal below, which names the job.
  const auto number =
      job.Field("job").Whole(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  if (number < 0 || number >= head.jobs || !head.shard.Runs(static_cast<int>(number)))
    Refuse(file, "holds job " + std::to_string(number) + ", which is not of its shard");
  return static_cast<int>(number);
}

void CheckSameJobSet(const std::string& file, const Head& head, std::size_t combinations,
                     const Head& first, std::size_t firstCombinations, std::vector<int>& seen) {
  // Counts must agree before indexes are compared: shard 2 of 3 runs jobs 1, 4, 7 and shard 2 of 4
  // runs 1, 5, 9, so an equal index means a repeat only under the same count.
  if (head.shard.count != first.shard.count)
    Refuse(file, "is a shard of " + std::to_string(head.shard.count) + ", the first file of " +
                     std::to_string(first.shard.count));
  if (std::find(seen.begin(), seen.end(), head.shard.index) != seen.end())
    Refuse(file, "repeats shard " + std::to_string(head.shard.index));
  // The list is the caller's and carries over between files; the index stays in it even if a check
  // below refuses the file.
  seen.push_back(head.shard.index);
  if (head.seed != first.seed)
    RefuseOtherJobSet(
        file, FirstDifference(json(head.seed), json(first.seed), std::string(kSeedSetting.field)));
  if (head.jobs != first.jobs)
    RefuseOtherJobSet(
        file, FirstDifference(json(head.jobs), json(first.jobs), std::string(kJobsSetting.field)));
  if (head.compared != first.compared)
    RefuseOtherJobSet(file, FirstDifference(json(head.compared), json(first.compared), "compare"));
  if (combinations != firstCombinations) {
    RefuseOtherJobSet(file, "field combinations has " + ItemsText(combinations) +
                                ", the first file's " + std::to_string(firstCombinations));
  }
}

void CheckSameSettings(const std::string& file, std::size_t c, const json& settings,
                       const json& firstSettings) {
  if (settings != firstSettings) {
    RefuseOtherJobSet(file, FirstDifference(settings, firstSettings,
                                            "combinations[" + std::to_string(c) + "].settings"));
  }
}

// Objects are compared field by field in the order of their names and lists item by item,
// down to the first value that differs; that value is shown where it is a single one.
std::string FirstDifference(const json& record, const json& first, const std::string& path) {
  if (record.is_object() && first.is_object()) {
    for (const auto& [name, value] : first.items()) {
      const auto other = record.find(name);
      if (other == record.end()) return "field " + path + "." + name + " is missing";
      // Each step down extends the path: at path `p`, `{"a":[1,2]}` against `{"a":[1,3]}` ends as
      // "field p.a[1] is 2, the first file's 3".
      if (*other != value) return FirstDifference(*other, value, path + "." + name);
    }
    // Reached only when every field of the first file is present and equal here, so the difference
    // must be an extra field.
    for (const auto& [name, value] : record.items()) {
      if (!first.contains(name)) return "field " + path + "." + name + " is not in the first file";
    }
  }
  if (record.is_array() && first.is_array()) {
    // Equal lengths are settled first, so the loop can index both lists with the same `i`.
    if (record.size() != first.size()) {
      return "field " + path + " has " + ItemsText(record.size()) + ", the first file's " +
             std::to_string(first.size());
    }
    for (std::size_t i = 0; i < record.size(); ++i) {
      if (record[i] != first[i])
        return FirstDifference(record[i], first[i], path + "[" + std::to_string(i) + "]");
    }
  }
  if (record.is_primitive() && first.is_primitive())
    return "field " + path + " is " + ValueText(record) + ", the first file's " + ValueText(first);
  // Left for values of different kinds, such as a list against a number, which have no common
  // place to descend to.
  return "field " + path + " differs from the first file's";
}

// Every shard given is one of 1..shards and none is given twice, so all are there when as
// many are given as there are shards; else the first one missing is named.
void CheckEveryShardGiven(std::vector<int> seen, int shards) {
  if (seen.size() == static_cast<std::size_t>(shards)) return;
  // `seen` is a copy, so sorting leaves the caller's order alone.
  std::sort(seen.begin(), seen.end());
  int missing = 1;
  // With 1, 2, 4 of 5 shards, `missing` passes 1 and 2 and stops at 3, where the sorted list holds
  // 4. The size test ends the walk when the gap is after the last index given.
  while (missing - 1 < static_cast<int>(seen.size()) &&
         seen[static_cast<std::size_t>(missing - 1)] == missing)
    ++missing;
  throw MergeRefused("merge: shard " + std::to_string(missing) + "/" + std::to_string(shards) +
                     " is missing; " + kAllowed);
}

void RefuseMissingJob(std::size_t job) {
  // Thrown directly, since Refuse needs a file to name and a job absent from all of them has none.
  throw MergeRefused("merge: job " + std::to_string(job) + " is in none of the files; " + kAllowed);
}

}  // namespace ct::experiment::shard_file
