/*
 * Builds the text around a shard's job records by dumping JSON with an empty list and cutting it
 * where the records belong.
 */
#include "common/experiment/partial_result_text.h"

#include "common/job_set_settings.h"
#include "common/report/version.h"

namespace ct::experiment::shard_file {

SplitDump SplitAtList(const std::string& dump, std::string_view key) {
  std::string list = "\"";
  list.append(key).append("\":[]");
  // For `{"jobs":[],"x":1}` and key `jobs` the match starts at 1 and is 9 long, so the cut is at
  // 9, before `]`. The key must be there with an empty list.
  const std::size_t at = dump.find(list) + list.size() - 1;  // at the list's "]"
  return {dump.substr(0, at), dump.substr(at)};
}

SplitDump Frame(std::string_view program, const Head& head) {
  nlohmann::json partial = {
      {"partial",
       {{"program", program},
        {"version", ct::report::kVersion},
        {"shard", head.shard.index},
        {"shards", head.shard.count}}},
      {kSeedSetting.field, head.seed},
      {kJobsSetting.field, head.jobs},
      {"combinations", nlohmann::json::array()},
  };
  if (head.compared) partial["compare"] = true;
  return SplitAtList(partial.dump() + "\n", "combinations");
}

}  // namespace ct::experiment::shard_file
