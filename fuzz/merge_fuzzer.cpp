// Hostile partial results: up to three files' texts (see fuzzed_tools.h), read and merged as
// `merge` does, and the merged results written in every form. A refusal (MergeRefused, one
// line naming the file and the field) is the tool's answer to bad input; anything else that
// escapes, and every crash, leak or undefined behaviour the sanitizers see, is a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/experiment/shard_merge.h"
#include "common/report/report.h"
#include "fuzz/fuzzed_tools.h"

namespace {

template <class Tool>
void Merge(const std::vector<std::string>& texts) {
  std::vector<std::string> files;
  std::vector<ct::experiment::shard_file::Contents<Tool>> shards;
  for (const std::string& text : texts) {
    files.push_back("part" + std::to_string(files.size() + 1));
    const nlohmann::json root = ct::experiment::shard_file::Parse(files.back(), text);
    shards.push_back(ct::experiment::shard_file::ReadContents<Tool>(files.back(), root));
  }
  const ct::report::ToolResults<Tool> results =
      ct::experiment::MergeContents<Tool>(files, std::move(shards));
  for (const auto format : {ct::report::OutputFormat::Table, ct::report::OutputFormat::Csv,
                            ct::report::OutputFormat::Json})
    ct::report::FormatResults<Tool>(results, format);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> texts = ct::fuzz::Parts(data, size, 3);
  if (texts.empty()) return 0;
  try {
    ct::fuzz::WithPickedModel(data, size, [&](auto model) { Merge<decltype(model)>(texts); });
  } catch (const ct::experiment::MergeRefused&) {
    // refused, as the tool refuses a bad merge input
  }
  return 0;
}
