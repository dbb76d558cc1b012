#include "cli/common/partial_result.h"

#include <fstream>

#include "cli/common/version.h"

namespace ct::cli::shard_file {

using nlohmann::json;

namespace {

const std::string kAllowed = "allowed: the partial results of all shards of one batch";

}  // namespace

std::string Text(std::string_view program, const Head& head, json combinations) {
  const json partial = {
      {"partial",
       {{"program", program},
        {"version", kVersion},
        {"shard", head.shard.index},
        {"shards", head.shard.count}}},
      {"seed", head.seed},
      {"jobs", head.jobs},
      {"combinations", std::move(combinations)},
  };
  return partial.dump() + "\n";
}

void Refuse(const std::string& file, const std::string& what) {
  throw UsageError("merge: '" + file + "': " + what + "; " + kAllowed);
}

json Read(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Refuse(file, "cannot be read");
  try {
    return json::parse(in);
  } catch (const json::exception&) {
    Refuse(file, "is not JSON");
  }
}

Head ReadHead(std::string_view program, const std::string& file, const json& root) {
  const json& partial = root.at("partial");
  if (partial.at("program").get<std::string>() != program)
    Refuse(file, "is a result of " + partial.at("program").get<std::string>());
  if (partial.at("version").get<std::string>() != kVersion)
    Refuse(file, "was written by version " + partial.at("version").get<std::string>());
  Head head;
  head.shard.index = partial.at("shard").get<int>();
  head.shard.count = partial.at("shards").get<int>();
  if (head.shard.count < 1 || head.shard.index < 1 || head.shard.index > head.shard.count)
    Refuse(file, "names no valid shard");
  head.seed = root.at("seed").get<std::uint64_t>();
  head.jobs = root.at("jobs").get<int>();
  if (head.jobs < 1) Refuse(file, "has no jobs");
  return head;
}

void CheckJobOfShard(const std::string& file, const Head& head, int job) {
  if (job < 0 || job >= head.jobs || !head.shard.Runs(job))
    Refuse(file, "holds job " + std::to_string(job) + ", which is not of its shard");
}

void CheckSameJobSet(const std::string& file, const Head& head, std::size_t combinations,
                     const Head& first, std::size_t firstCombinations, std::vector<bool>& seen) {
  if (head.shard.count != first.shard.count)
    Refuse(file, "is a shard of " + std::to_string(head.shard.count) + ", the first file of " +
                     std::to_string(first.shard.count));
  if (seen[static_cast<std::size_t>(head.shard.index)])
    Refuse(file, "repeats shard " + std::to_string(head.shard.index));
  seen[static_cast<std::size_t>(head.shard.index)] = true;
  if (head.seed != first.seed || head.jobs != first.jobs || combinations != firstCombinations)
    RefuseOtherJobSet(file);
}

void RefuseOtherJobSet(const std::string& file) {
  Refuse(file, "is of another batch (seed, jobs or settings differ from the first file)");
}

void CheckEveryShardGiven(const std::vector<bool>& seen) {
  const int count = static_cast<int>(seen.size()) - 1;
  for (int index = 1; index <= count; ++index) {
    if (!seen[static_cast<std::size_t>(index)]) {
      throw UsageError("merge: shard " + std::to_string(index) + "/" + std::to_string(count) +
                       " is missing; " + kAllowed);
    }
  }
}

void RefuseMissingJob(std::size_t job) {
  throw UsageError("merge: job " + std::to_string(job) + " is in none of the files; " + kAllowed);
}

}  // namespace ct::cli::shard_file
