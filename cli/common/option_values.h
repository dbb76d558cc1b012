// Option values read from their text, strictly: a value with anything left over is refused,
// and a refusal is a UsageError that names the option and says what it allows. Every option
// that names a setting takes a comma-separated list, read by one parser from the option's
// table of named values and, where the option also takes numbers, their range.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ct::cli {

inline constexpr int kUsageExitCode = 2;

// A command line or input file that the tools cannot use; the tools print the message as one
// line and exit with kUsageExitCode.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

// "a,b,c" -> {"a", "b", "c"}; an empty item makes the list invalid (empty result).
std::vector<std::string> SplitList(const std::string& text);

// Decimal digits only, up to 2^63 - 1.
std::optional<std::int64_t> ParseWholeNumber(const std::string& text);

// A finite decimal number such as "0.15", "4.58", "+2.5" or "1e-2".
std::optional<double> ParseRealNumber(const std::string& text);

// A positive count with a limit, for --jobs, --runs and --threads.
int ParseCount(const std::string& option, const std::string& text, int maximum);

// Any whole number 0 .. 2^64 - 1, for --seed.
std::uint64_t ParseSeed(const std::string& text);

// One value an option names, e.g. "5%" for a bias of 4.58 points.
template <class Value>
struct NamedValue {
  std::string_view name;
  Value value;
  std::string_view meaning = {};  // shown in brackets after the name, e.g. "4.58 points"
};

enum class Bound { Open, Closed };

// The numbers an option takes besides its named values.
struct NumberRange {
  double low = 0.0;
  Bound lowBound = Bound::Closed;
  double high = 0.0;
  Bound highBound = Bound::Closed;
  std::string_view description;  // among the allowed values, e.g. "a number of points >= 0"

  bool Holds(double value) const;
};

// What an option that names a setting accepts.
template <class Value>
struct SettingList {
  std::string_view option;  // e.g. "--bias"
  std::span<const NamedValue<Value>> names;
  std::optional<NumberRange> numbers = {};  // only where Value is a number
};

template <class Value>
const Value* FindNamed(std::span<const NamedValue<Value>> names, std::string_view name) {
  for (const NamedValue<Value>& named : names) {
    if (named.name == name) return &named.value;
  }
  return nullptr;
}

// The name of a value in reports and records; "?" for a value without one.
template <class Value>
std::string NameOf(std::span<const NamedValue<Value>> names, const Value& value) {
  for (const NamedValue<Value>& named : names) {
    if (named.value == value) return std::string(named.name);
  }
  return "?";
}

namespace setting_list_text {

// "a, b (meaning), <numbers>, or a comma-separated list of them".
std::string Allowed(const std::vector<std::string>& choices);
[[noreturn]] void RefuseList(std::string_view option, const std::string& text,
                             const std::string& allowed);
// A list of numbers alone calls a refused item out of range; any other list, not allowed.
[[noreturn]] void RefuseItem(std::string_view option, const std::string& item, bool numbersOnly,
                             const std::string& allowed);

}  // namespace setting_list_text

// The values of a comma-separated list in the order given: each item one of the names, or
// a number in the option's range where it takes numbers. Throws UsageError naming the option
// and everything it allows.
template <class Value>
std::vector<Value> ParseSettingList(const SettingList<Value>& list, const std::string& text) {
  std::vector<std::string> choices;
  for (const NamedValue<Value>& named : list.names) {
    choices.push_back(named.meaning.empty()
                          ? std::string(named.name)
                          : std::string(named.name) + " (" + std::string(named.meaning) + ")");
  }
  if (list.numbers) choices.emplace_back(list.numbers->description);
  const std::string allowed = setting_list_text::Allowed(choices);

  const std::vector<std::string> items = SplitList(text);
  if (items.empty()) setting_list_text::RefuseList(list.option, text, allowed);
  std::vector<Value> values;
  for (const std::string& item : items) {
    if (const Value* named = FindNamed(list.names, item)) {
      values.push_back(*named);
      continue;
    }
    if constexpr (std::is_floating_point_v<Value>) {
      const std::optional<double> number = ParseRealNumber(item);
      if (list.numbers && number && list.numbers->Holds(*number)) {
        values.push_back(*number);
        continue;
      }
    }
    setting_list_text::RefuseItem(list.option, item, list.names.empty(), allowed);
  }
  return values;
}

}  // namespace ct::cli
