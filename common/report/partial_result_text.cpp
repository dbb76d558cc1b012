/*
 * Puts the combinations' records under a head that identifies the shard and its job set, and
 * returns the whole as JSON text.
 */
#include "common/report/partial_result_text.h"

#include "common/job_set_settings.h"
#include "common/report/version.h"

namespace ct::report::shard_file {

std::string Text(std::string_view program, const Head& head, nlohmann::json combinations) {
  const nlohmann::json partial = {
      {"partial",
       {{"program", program},
        {"version", kVersion},
        {"shard", head.shard.index},
        {"shards", head.shard.count}}},
      {kSeedSetting.field, head.seed},
      {kJobsSetting.field, head.jobs},
      {"combinations", std::move(combinations)},
  };
  // Without an indent, dump writes no line breaks, so the text is one line.
  return partial.dump() + "\n";
}

}  // namespace ct::report::shard_file
