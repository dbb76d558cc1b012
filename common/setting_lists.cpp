/*
 * Splits comma-separated text into trimmed items and words what such a list allows.
 */
#include "common/setting_lists.h"

namespace ct {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<std::vector<std::string>> ListItems(std::string_view text) {
  std::vector<std::string> items;
  while (true) {
    const auto comma = text.find(',');
    // With no comma left, the count is npos and substr takes all the rest.
    const std::string_view item = Trimmed(text.substr(0, comma));
    // "a," leaves an empty rest after its comma, so a trailing comma refuses the whole list, as
    // empty text does.
    if (item.empty()) return std::nullopt;
    items.emplace_back(item);
    if (comma == std::string_view::npos) return items;
    text.remove_prefix(comma + 1);
  }
}

std::string ListAllowed(const std::string& allowed) {
  return allowed + ", or a comma-separated list of them";
}

std::string ListOfDifferentAllowed(const std::string& allowed) {
  return ListAllowed(allowed) + ", each once";
}

}  // namespace ct
