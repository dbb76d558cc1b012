#include "cli/common/partial_result.h"

#include <fstream>
#include <sstream>

#include "cli/common/usage_error.h"
#include "cli/common/version.h"

namespace ct::cli {

using nlohmann::json;

std::string PartialResultText(const std::string& program, const Shard& shard, const Batch& batch) {
  json combinations = json::array();
  for (const BatchCombination& combination : batch.combinations) {
    json jobs = json::array();
    for (const json& job : combination.jobs) {
      if (!job.is_null()) jobs.push_back(job);
    }
    combinations.push_back({{"settings", combination.settings}, {"jobs", std::move(jobs)}});
  }
  const json partial = {
      {"partial",
       {{"program", program},
        {"version", kVersion},
        {"shard", shard.index},
        {"shards", shard.count}}},
      {"seed", batch.seed},
      {"jobs", batch.jobs},
      {"combinations", std::move(combinations)},
  };
  return partial.dump() + "\n";
}

namespace {

struct ShardFile {
  Shard shard;
  Batch batch;  // jobs of the shard only
};

[[noreturn]] void Refuse(const std::string& file, const std::string& what) {
  throw UsageError("merge: '" + file + "': " + what +
                   "; allowed: the partial results of all shards of one batch");
}

ShardFile ReadShardFile(const std::string& program, const std::string& file,
                        const PartialRecordChecks& checks) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Refuse(file, "cannot be read");
  json root;
  try {
    root = json::parse(in);
  } catch (const json::exception&) {
    Refuse(file, "is not JSON");
  }
  ShardFile shardFile;
  try {
    const json& partial = root.at("partial");
    if (partial.at("program").get<std::string>() != program)
      Refuse(file, "is a result of " + partial.at("program").get<std::string>());
    if (partial.at("version").get<std::string>() != kVersion)
      Refuse(file, "was written by version " + partial.at("version").get<std::string>());
    shardFile.shard.index = partial.at("shard").get<int>();
    shardFile.shard.count = partial.at("shards").get<int>();
    if (shardFile.shard.count < 1 || shardFile.shard.index < 1 ||
        shardFile.shard.index > shardFile.shard.count)
      Refuse(file, "names no valid shard");
    shardFile.batch.seed = root.at("seed").get<std::uint64_t>();
    shardFile.batch.jobs = root.at("jobs").get<int>();
    if (shardFile.batch.jobs < 1) Refuse(file, "has no jobs");
    for (const json& combination : root.at("combinations")) {
      BatchCombination read;
      read.settings = combination.at("settings");
      checks.settings(read.settings);
      read.jobs.assign(static_cast<std::size_t>(shardFile.batch.jobs), json());
      for (const json& job : combination.at("jobs")) {
        const int number = job.at("job").get<int>();
        if (number < 0 || number >= shardFile.batch.jobs || !shardFile.shard.Runs(number))
          Refuse(file, "holds job " + std::to_string(number) + ", which is not of its shard");
        if (!read.jobs[static_cast<std::size_t>(number)].is_null())
          Refuse(file, "holds job " + std::to_string(number) + " twice");
        checks.job(job);
        read.jobs[static_cast<std::size_t>(number)] = job;
      }
      shardFile.batch.combinations.push_back(std::move(read));
    }
    if (shardFile.batch.combinations.empty()) Refuse(file, "has no combinations");
  } catch (const UsageError&) {
    throw;
  } catch (const std::exception& error) {
    Refuse(file, std::string("is malformed (") + error.what() + ")");
  }
  return shardFile;
}

}  // namespace

Batch MergePartialResults(const std::string& program, const std::vector<std::string>& files,
                          const PartialRecordChecks& checks) {
  if (files.empty()) throw UsageError("merge: no files given; allowed: one file per shard");
  std::vector<ShardFile> shards;
  for (const std::string& file : files)
    shards.push_back(ReadShardFile(program, file, checks));

  Batch merged = shards.front().batch;
  const int count = shards.front().shard.count;
  std::vector<bool> seen(static_cast<std::size_t>(count) + 1, false);
  for (std::size_t i = 0; i < shards.size(); ++i) {
    const ShardFile& shard = shards[i];
    const std::string& file = files[i];
    if (shard.shard.count != count)
      Refuse(file, "is a shard of " + std::to_string(shard.shard.count) + ", the first file of " +
                       std::to_string(count));
    if (seen[static_cast<std::size_t>(shard.shard.index)])
      Refuse(file, "repeats shard " + std::to_string(shard.shard.index));
    seen[static_cast<std::size_t>(shard.shard.index)] = true;
    if (shard.batch.seed != merged.seed || shard.batch.jobs != merged.jobs ||
        shard.batch.combinations.size() != merged.combinations.size())
      Refuse(file, "is of another batch (seed, jobs or settings differ from the first file)");
    for (std::size_t c = 0; c < merged.combinations.size(); ++c) {
      const BatchCombination& combination = shard.batch.combinations[c];
      if (combination.settings != merged.combinations[c].settings)
        Refuse(file, "is of another batch (seed, jobs or settings differ from the first file)");
      for (std::size_t job = 0; job < combination.jobs.size(); ++job) {
        if (!combination.jobs[job].is_null())
          merged.combinations[c].jobs[job] = combination.jobs[job];
      }
    }
  }
  for (int index = 1; index <= count; ++index) {
    if (!seen[static_cast<std::size_t>(index)]) {
      throw UsageError("merge: shard " + std::to_string(index) + "/" + std::to_string(count) +
                       " is missing; allowed: the partial results of all shards of one batch");
    }
  }
  for (const BatchCombination& combination : merged.combinations) {
    for (std::size_t job = 0; job < combination.jobs.size(); ++job) {
      if (combination.jobs[job].is_null()) {
        throw UsageError("merge: job " + std::to_string(job) +
                         " is in none of the files; allowed: the partial results of all shards "
                         "of one batch");
      }
    }
  }
  return merged;
}

}  // namespace ct::cli
