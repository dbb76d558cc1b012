// A design file, points.csv: a user's own points, or a drawn design's written out to edit or
// to run again. The first row names one setting per column (its field: "bias", "turnover");
// every other row is a point, one number per column, as the tools read numbers ("0.15",
// "4.58", "1e-2"), with spaces around a cell let go; lines end in LF or CRLF; a UTF-8 byte
// order mark before the header is let go, and a header's name may stand in double quotes, as
// spreadsheets write them. The settings a file does not name keep the experiment's values.
//
// Every fault is refused with one line naming the row (counted from 1, the header's, as a
// spreadsheet shows them) and the column, in the tools' words:
//   points.csv row 3 column bias: 'abc' is not a number; allowed: a number of points >= 0
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "common/designs/design.h"
#include "common/setting_lists.h"
#include "common/setting_table.h"

namespace ct::designs {

// A setting a design file may name, with the numbers its table takes (a whole-number setting
// takes whole numbers only).
struct DesignColumn {
  std::string_view name;  // its field: "bias"
  NumberRange range;
  bool whole = false;
};

// The largest design file read: its bytes, and its points, kMostPoints (design_settings.h).
inline constexpr std::size_t kMostDesignFileBytes = std::size_t{64} << 20;

// The points of a design file's text, as a design of kind File whose factors are the named
// settings in the file's order, each with the lowest and highest value its points give it;
// or the line that refuses the file. `file` names it in the refusal as the user gave it.
Reading<Design> ReadDesignFile(std::string_view text, std::string_view file,
                               std::span<const DesignColumn> columns);

// A design's points as a design file: the factors' names, then one row a point, each number
// its shortest text that reads back as the same double; LF line ends.
std::string DesignFileText(const Design& design);

}  // namespace ct::designs
