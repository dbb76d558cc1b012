/*
 * Reads option texts strictly: a number counts only when the whole text is used up, and a list
 * only when none of its items is empty. Plain readers signal failure by an empty result and leave
 * the message to their caller, while ParseCount and ParseSeed go through the same digit reader and
 * throw a UsageError. The helpers at the end word the refusals of setting lists.
 */
#include "cli/common/option_values.h"

#include <charconv>
#include <cmath>

namespace ct::cli {

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  std::string::size_type start = 0;
  while (true) {
    const auto comma = text.find(',', start);
    // At the last item comma is npos, and npos - start still reaches past the end, so substr takes
    // the rest.
    const std::string item = text.substr(start, comma - start);
    // One empty item refuses the whole list: "a,,b" and "a," both return no items.
    if (item.empty()) return {};
    items.push_back(item);
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

namespace {

template <class Number>
std::optional<Number> ParseWhole(const std::string& text) {
  // from_chars would accept a minus sign for a signed type; asking for a digit first refuses "-5"
  // and "+5" alike.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::int64_t> ParseWholeNumber(const std::string& text) {
  return ParseWhole<std::int64_t>(text);
}

std::optional<double> ParseRealNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  double value = 0.0;
  const char* begin = text.data() + (text.front() == '+' ? 1 : 0);
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(begin, end, value);
  // from_chars also reads "inf" and "nan", which isfinite turns away.
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

int ParseCount(const std::string& option, const std::string& text, int maximum) {
  const auto value = ParseWholeNumber(text);
  if (!value || *value < 1 || *value > maximum) {
    throw UsageError(option + ": '" + text +
                     "' is not allowed; allowed: a whole number from 1 to " +
                     std::to_string(maximum));
  }
  return static_cast<int>(*value);
}

std::uint64_t ParseSeed(const std::string& text) {
  const auto value = ParseWhole<std::uint64_t>(text);
  if (!value) {
    throw UsageError("--seed: '" + text +
                     "' is not allowed; allowed: a whole number from 0 to 18446744073709551615");
  }
  return *value;
}

// With low 0 open and high 1 closed, 0 is refused and 1 holds; NaN fails every comparison and so
// never holds.
bool NumberRange::Holds(double value) const {
  const bool aboveLow = lowBound == Bound::Closed ? value >= low : value > low;
  const bool belowHigh = highBound == Bound::Closed ? value <= high : value < high;
  return aboveLow && belowHigh;
}

namespace setting_list_text {

std::string Allowed(const std::vector<std::string>& choices) {
  std::string allowed;
  for (const std::string& choice : choices)
    allowed += choice + ", ";
  return allowed + "or a comma-separated list of them";
}

void RefuseList(std::string_view option, const std::string& text, const std::string& allowed) {
  throw UsageError(std::string(option) + ": '" + text + "' is not a list; allowed: " + allowed);
}

void RefuseItem(std::string_view option, const std::string& item, bool numbersOnly,
                const std::string& allowed) {
  throw UsageError(std::string(option) + ": '" + item + "' " +
                   (numbersOnly ? "is out of range" : "is not allowed") + "; allowed: " + allowed);
}

}  // namespace setting_list_text

}  // namespace ct::cli
