/*
 * Reads a design from comma-separated text and writes one out again. Reading consumes a view of
 * the text from the front, header first and then row by row, and the cells are views into that
 * same text rather than copies. Checks run from the whole file down to the single cell, and the
 * first one that fails returns a refusal naming the place, so a caller gets either a complete
 * design or none. The factors' ranges are not in the file but are taken from the points once all
 * are read.
 */
#include "common/designs/design_file.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "common/designs/design_settings.h"
#include "common/number_text.h"

namespace ct::designs {

namespace {

// Left in place, these bytes would become part of the first column's name, and that name would
// match no setting.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A cell as the file has it, cut short if long, for a refusal's one line.
std::string Shown(std::string_view cell) {
  // A cut cell keeps 36 characters and gains the four of " ...", so what is shown stays within 40
  // either way.
  if (cell.size() <= 40) return std::string(cell);
  return std::string(cell.substr(0, 36)) + " ...";
}

// The cells of a line, split at commas, each without the spaces around it.
std::vector<std::string_view> Cells(std::string_view line) {
  std::vector<std::string_view> cells;
  while (true) {
    const std::size_t comma = line.find(',');
    cells.push_back(Trimmed(line.substr(0, comma)));
    // The cell after the last comma is added before the loop ends, so "1,,2" gives three cells,
    // "1," gives two and an empty line gives one empty cell. The caller's count check relies on
    // empty cells being kept.
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  return cells;
}

// Removes one enclosing pair of quotes, so "bias" in quotes matches the setting bias. A name with
// a stray or inner quote stays as it is and is then refused as unknown.
std::string_view Unquoted(std::string_view name) {
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
    const std::string_view inner = name.substr(1, name.size() - 2);
    if (inner.find('"') == std::string_view::npos) return inner;
  }
  return name;
}

std::string NamesOf(std::span<const DesignColumn> columns) {
  std::string names;
  for (const DesignColumn& column : columns) {
    if (!names.empty()) names += ", ";
    names += column.name;
  }
  return names;
}

// "one number for each of bias, turnover"
std::string RowAllowed(const std::vector<const DesignColumn*>& header) {
  std::string allowed = "one number for each of ";
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (i > 0) allowed += ", ";
    allowed += header[i]->name;
  }
  return allowed;
}

// The next line of the text, without its line end, taken off the text's front; none after a
// last line end.
std::optional<std::string_view> NextLine(std::string_view& text) {
  if (text.empty()) return std::nullopt;
  const std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  // The line end goes with its line, so "a\nb\n" holds two lines, while "a\n\n" holds a second,
  // empty one.
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  // Lines may also end in "\r\n"; without this the last header name or cell would carry the "\r".
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The view is passed by value, so counting uses up this copy and leaves the caller's text at its
// start.
std::size_t LineCount(std::string_view text) {
  std::size_t count = 0;
  while (NextLine(text))
    ++count;
  return count;
}

}  // namespace

Reading<Design> ReadDesignFile(std::string_view text, std::string_view file,
                               std::span<const DesignColumn> columns) {
  using Result = Reading<Design>;
  const std::string where(file);
  if (text.size() > kMostDesignFileBytes)
    return Result::Refused(where + ": is " + std::to_string(text.size()) +
                           " bytes; allowed: at most " + std::to_string(kMostDesignFileBytes) +
                           " bytes");
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  // Counting first gives the number of points before any row is parsed, so a file with too many is
  // refused early and the table is allocated once at its final size.
  const std::size_t lines = LineCount(text);
  if (lines == 0)
    return Result::Refused(where +
                           ": is empty; allowed: a header naming the settings, then one row a "
                           "point");

  // The header: each column a setting the file may name, once.
  const std::vector<std::string_view> names = Cells(*NextLine(text));
  if (names.size() > kMostFactors)
    return Result::Refused(where + " row 1: has " + std::to_string(names.size()) +
                           " columns; allowed: at most " + std::to_string(kMostFactors) +
                           " settings");
  std::vector<const DesignColumn*> header;
  for (std::size_t c = 0; c < names.size(); ++c) {
    const std::string_view name = Unquoted(names[c]);
    const std::string who = where + " row 1 column " + std::to_string(c + 1);
    const auto known =
        std::find_if(columns.begin(), columns.end(),
                     [&](const DesignColumn& column) { return column.name == name; });
    if (known == columns.end())
      return Result::Refused(
          setting_text::Refusal(who, Shown(name), "is not a setting", NamesOf(columns)));
    // The header holds pointers into the caller's columns, so a repeated setting shows up as the
    // same address, whether or not one of the two names was quoted.
    if (std::find(header.begin(), header.end(), &*known) != header.end())
      return Result::Refused(
          setting_text::Refusal(who, Shown(name), "is named twice", "each setting once"));
    header.push_back(&*known);
  }

  const std::size_t points = lines - 1;
  if (points == 0)
    return Result::Refused(where +
                           ": has no points; allowed: a header naming the settings, then one "
                           "row a point");
  // Row 1 is the header, so the last point allowed stands in row kMostPoints + 1 and the first one
  // too many in the row after it.
  if (points > kMostPoints)
    return Result::Refused(where + " row " + std::to_string(kMostPoints + 2) +
                           ": is one point too many; allowed: at most " +
                           std::to_string(kMostPoints) + " points");

  Design design;
  design.kind = DesignKind::File;
  design.points = PointTable(points, header.size());
  // The points of a file have no structure to keep together, so each is a group of its own.
  design.groups = points;
  for (std::size_t p = 0; p < points; ++p) {
    const std::string row = where + " row " + std::to_string(p + 2);
    // There is a line for every p, because points came from counting this same text with the same
    // NextLine.
    const std::string_view line = *NextLine(text);
    // With a single column, a blank line would pass the count check below as one empty cell. Blank
    // lines at the end of the file are counted as rows too and are refused here.
    if (Trimmed(line).empty())
      return Result::Refused(row + ": is empty; allowed: " + RowAllowed(header));
    const std::vector<std::string_view> cells = Cells(line);
    if (cells.size() != header.size())
      return Result::Refused(row + ": has " + std::to_string(cells.size()) + " values, not " +
                             std::to_string(header.size()) + "; allowed: " + RowAllowed(header));
    // The checks go from number to range to whole number, so a cell with several faults is refused
    // for the first. In a whole-number column, 12.5 within the range fails only the last check.
    for (std::size_t c = 0; c < cells.size(); ++c) {
      const DesignColumn& column = *header[c];
      const std::string who = row + " column " + std::string(column.name);
      const std::optional<double> value = ReadDecimal(cells[c]);
      if (!value)
        return Result::Refused(setting_text::Refusal(who, Shown(cells[c]), "is not a number",
                                                     column.range.description));
      if (!column.range.Holds(*value))
        return Result::Refused(setting_text::Refusal(who, Shown(cells[c]), "is out of range",
                                                     column.range.description));
      if (column.whole && std::floor(*value) != *value)
        return Result::Refused(setting_text::Refusal(who, Shown(cells[c]), "is not a whole number",
                                                     column.range.description));
      design.points.at(p, c) = *value;
    }
  }

  // Each factor's range is the smallest and largest value its column holds, not the range the
  // setting allows: 2, 5 and 3 give 2 to 5. Starting from point 0 is possible because a file
  // without points was refused above, and a constant column gives low equal to high.
  for (std::size_t c = 0; c < header.size(); ++c) {
    DesignFactor factor{std::string(header[c]->name), design.points.at(0, c),
                        design.points.at(0, c)};
    for (std::size_t p = 1; p < points; ++p) {
      factor.low = std::min(factor.low, design.points.at(p, c));
      factor.high = std::max(factor.high, design.points.at(p, c));
    }
    design.factors.push_back(std::move(factor));
  }
  return Result::Of(std::move(design));
}

// Column c of the points is written under the name of factor c, so both must be in the same order.
// Names go out without quotes, and each row ends in a line end, which NextLine does not take for a
// further row.
std::string DesignFileText(const Design& design) {
  std::string text;
  for (std::size_t c = 0; c < design.factors.size(); ++c) {
    if (c > 0) text += ',';
    text += design.factors[c].name;
  }
  text += '\n';
  for (std::size_t p = 0; p < design.points.points(); ++p) {
    for (std::size_t c = 0; c < design.factors.size(); ++c) {
      if (c > 0) text += ',';
      text += ShortestText(design.points.at(p, c));
    }
    text += '\n';
  }
  return text;
}

}  // namespace ct::designs
