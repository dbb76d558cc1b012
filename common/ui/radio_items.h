// Where a radio group's items stand inside the group, as both front ends place them: below
// the group's caption and 8 px in from its left, the items share the rest of the box evenly,
// filling its columns top to bottom and then left to right, each 2 px narrower than its
// column. The caption's height is the front end's own (it depends on how it sets the font).
#pragma once

#include "common/ui/window_layout.h"

namespace ct {

struct RadioItemGrid {
  int width = 0;  // the group's size
  int height = 0;
  int columns = 1;
  int itemCount = 0;
  int captionHeight = 0;
};

// The place of item `index` (from 0) in the group's own coordinates.
Rect RadioItemRect(const RadioItemGrid& grid, int index);

}  // namespace ct
