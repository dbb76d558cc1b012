#include "cli/common/partial_result.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include "common/job_set_settings.h"
#include "common/report/version.h"

namespace ct::cli::shard_file {

using nlohmann::json;

namespace {

const std::string kAllowed = "allowed: the partial results of all shards of one batch";

}  // namespace

void Refuse(const std::string& file, const std::string& what) {
  throw UsageError("merge: '" + file + "': " + what + "; " + kAllowed);
}

json Parse(const std::string& file, std::string_view text) {
  try {
    return json::parse(text);
  } catch (const json::exception&) {
    Refuse(file, "is not JSON");
  }
}

json Read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Refuse(file, "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) Refuse(file, "cannot be read");
  return Parse(file, text.str());
}

Head ReadHead(std::string_view program, const std::string& file, const Record& root) {
  const Record partial = root.Field("partial");
  const std::string writer = partial.Field("program").Text();
  if (writer != program) Refuse(file, "is a result of " + writer);
  const std::string version = partial.Field("version").Text();
  if (version != ct::report::kVersion) Refuse(file, "was written by version " + version);
  Head head;
  constexpr std::int64_t kMostInt = std::numeric_limits<int>::max();
  head.shard.index = static_cast<int>(partial.Field("shard").Whole(1, kMostInt));
  head.shard.count = static_cast<int>(partial.Field("shards").Whole(1, kMostInt));
  if (head.shard.index > head.shard.count) Refuse(file, "names no valid shard");
  head.seed = root.Field(kSeedSetting.field).Count(kSeedSetting);
  head.jobs = root.Field(kJobsSetting.field).Count(kJobsSetting);
  return head;
}

int ReadJobNumber(const std::string& file, const Head& head, const Record& job) {
  const auto number =
      job.Field("job").Whole(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  if (number < 0 || number >= head.jobs || !head.shard.Runs(static_cast<int>(number)))
    Refuse(file, "holds job " + std::to_string(number) + ", which is not of its shard");
  return static_cast<int>(number);
}

void CheckSameJobSet(const std::string& file, const Head& head, std::size_t combinations,
                     const Head& first, std::size_t firstCombinations, std::vector<int>& seen) {
  if (head.shard.count != first.shard.count)
    Refuse(file, "is a shard of " + std::to_string(head.shard.count) + ", the first file of " +
                     std::to_string(first.shard.count));
  if (std::find(seen.begin(), seen.end(), head.shard.index) != seen.end())
    Refuse(file, "repeats shard " + std::to_string(head.shard.index));
  seen.push_back(head.shard.index);
  if (head.seed != first.seed || head.jobs != first.jobs || combinations != firstCombinations)
    RefuseOtherJobSet(file);
}

void RefuseOtherJobSet(const std::string& file) {
  Refuse(file, "is of another batch (seed, jobs or settings differ from the first file)");
}

// Every shard given is one of 1..shards and none is given twice, so all are there when as
// many are given as there are shards; else the first one missing is named.
void CheckEveryShardGiven(std::vector<int> seen, int shards) {
  if (seen.size() == static_cast<std::size_t>(shards)) return;
  std::sort(seen.begin(), seen.end());
  int missing = 1;
  while (missing - 1 < static_cast<int>(seen.size()) &&
         seen[static_cast<std::size_t>(missing - 1)] == missing)
    ++missing;
  throw UsageError("merge: shard " + std::to_string(missing) + "/" + std::to_string(shards) +
                   " is missing; " + kAllowed);
}

void RefuseMissingJob(std::size_t job) {
  throw UsageError("merge: job " + std::to_string(job) + " is in none of the files; " + kAllowed);
}

}  // namespace ct::cli::shard_file
