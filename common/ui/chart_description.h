// What a chart of a program's window shows now, in words and as a table, for a page's
// accessible names and its charts' data tables. Each model's charts are described from the
// numbers they are drawn from (organisation/ui, perception/ui); the wording both share is here.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace ct {

struct ChartDescription {
  std::string paintBox;
  std::string summary;  // one sentence: the chart's title and its numbers
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
};

// A share of 0 to 1 as a whole percentage: "35 %".
std::string PercentText(double share);

// The shares of a whole as whole percentages that add up to 100 (whole_percents.h).
std::vector<std::string> PercentTexts(std::span<const double> shares);

// The parts in order, each but the last followed by ", ".
std::string JoinedText(const std::vector<std::string>& parts);

// One column of a table's rows, in row order.
std::vector<std::string> TableColumn(const std::vector<std::vector<std::string>>& rows,
                                     std::size_t column);

}  // namespace ct
