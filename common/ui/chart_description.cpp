/*
 * Turns shares of a whole into percentage texts and assembles strings and table columns for
 * describing charts.
 */
#include "common/ui/chart_description.h"

#include "common/ui/whole_percents.h"

#include "common/number_text.h"

namespace ct {

std::vector<std::string> PercentTexts(std::span<const double> shares) {
  std::vector<std::string> texts;
  for (const int percent : WholePercents(shares))
    texts.push_back(std::to_string(percent) + " %");
  return texts;
}

// Formats its share alone, so texts made one by one need not add up to 100.
std::string PercentText(double share) {
  return FixedText(100.0 * share, 0) + " %";
}

std::string JoinedText(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined += ", ";
    joined += part;
  }
  return joined;
}

// Every row must have a cell at column, since the index is not checked.
std::vector<std::string> TableColumn(const std::vector<std::vector<std::string>>& rows,
                                     std::size_t column) {
  std::vector<std::string> values;
  values.reserve(rows.size());
  for (const std::vector<std::string>& row : rows)
    values.push_back(row[column]);
  return values;
}

}  // namespace ct
