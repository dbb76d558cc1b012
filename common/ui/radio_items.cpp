/*
 * Places one item of a radio group by integer arithmetic, column by column.
 */
#include "common/ui/radio_items.h"

namespace ct {

namespace {

constexpr int kItemsLeft = 8;
constexpr int kBottomMargin = 2;
constexpr int kColumnGap = 2;

}  // namespace

Rect RadioItemRect(const RadioItemGrid& grid, int index) {
  const int columns = grid.columns > 0 ? grid.columns : 1;
  // Rounded up, so 7 items in 2 columns give 4 rows: items 0 to 3, then 4 to 6.
  const int rows = (grid.itemCount + columns - 1) / columns;
  const int usableHeight = grid.height - grid.captionHeight - kBottomMargin;
  // No items means no rows, so the division is skipped.
  const int rowHeight = rows > 0 ? usableHeight / rows : usableHeight;
  const int columnWidth = (grid.width - kItemsLeft) / columns;
  const int column = rows > 0 ? index / rows : 0;
  const int row = rows > 0 ? index % rows : 0;
  return {kItemsLeft + column * columnWidth, grid.captionHeight + row * rowHeight,
          columnWidth - kColumnGap, rowHeight};
}

}  // namespace ct
