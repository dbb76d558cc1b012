// Option values read through their settings' tables, strictly, in the one grammar of setting
// lists the page takes too (common/setting_lists.h): a refusal is a UsageError that names the
// option and says what it allows. Every option that names a setting of a model takes a
// comma-separated list, read item by item through the setting's table.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "common/printable_text.h"
#include "common/setting_lists.h"
#include "common/setting_table.h"

namespace ct::cli {

inline constexpr int kUsageExitCode = 2;

// A command line or input file that the tools cannot use; the tools print the message as one
// line and exit with kUsageExitCode. What the user gave shows escaped where it is not
// printable text (common/printable_text.h).
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(PrintableText(message)) {}
};

// The value, or the refusal thrown as a UsageError.
template <class Value>
Value Accepted(Reading<Value> reading) {
  if (!reading.ok()) throw UsageError(reading.refusal());
  return std::move(reading.value());
}

// One value of the setting, given to its option.
template <class Setting>
auto ReadOptionValue(const Setting& setting, const std::string& text) {
  return Accepted(ReadValue(setting, text, Naming::Options));
}

// The values of a comma-separated list in the order given, each one the setting takes.
template <class Value>
std::vector<Value> ReadSettingList(const Setting<Value>& setting, const std::string& text) {
  return Accepted(ReadValueList(setting, text, Naming::Options)).values;
}

}  // namespace ct::cli
