// Option values read through their settings' tables, strictly: a refusal is a UsageError that
// names the option and says what it allows. Every option that names a setting takes a
// comma-separated list, read item by item through the setting's table.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "common/setting_table.h"

namespace ct::cli {

inline constexpr int kUsageExitCode = 2;

// A command line or input file that the tools cannot use; the tools print the message as one
// line and exit with kUsageExitCode.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// "a,b,c" -> {"a", "b", "c"}; an empty item makes the list invalid (empty result).
inline std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::string::size_type start = 0;
  while (true) {
    const auto comma = text.find(',', start);
    const std::string item = text.substr(start, comma - start);
    if (item.empty()) return {};
    items.push_back(item);
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

// What a list option allows: the setting's values, "or a comma-separated list of them".
inline std::string ListAllowed(const std::string& allowed) {
  return allowed + ", or a comma-separated list of them";
}

// One value of the setting, given to its option.
template <class Setting>
auto ReadOptionValue(const Setting& setting, const std::string& text) {
  const auto value = setting.Read(text);
  if (!value) throw UsageError(setting.Refusal(setting.option, text));
  return *value;
}

// The values of a comma-separated list in the order given, each one the setting takes.
template <class Value>
std::vector<Value> ReadSettingList(const Setting<Value>& setting, const std::string& text) {
  const std::vector<std::string> items = SplitList(text);
  if (items.empty()) {
    throw UsageError(setting_text::Refusal(setting.option, text, "is not a list",
                                           ListAllowed(setting.Allowed())));
  }
  std::vector<Value> values;
  for (const std::string& item : items) {
    const std::optional<Value> value = setting.Read(item);
    if (!value) throw UsageError(ListAllowed(setting.Refusal(setting.option, item)));
    values.push_back(*value);
  }
  return values;
}

}  // namespace ct::cli
