// A window's layout as the JSON a page builds the window from: the window's title, outer
// and client size, frame and colour, and every control with its kind, place, caption, items
// (a radio group's with their places in it), font (already mapped to the stand-in family the
// site serves), colours, bevel, button pictures' size and shapes, scroll range and its place
// in the tab sequence, so that the page's script places and paints and computes none of it
// itself.
#pragma once

#include <nlohmann/json.hpp>

#include "common/ui/window_layout.h"

namespace ct::web {

nlohmann::json LayoutJson(const WindowLayout& layout);

}  // namespace ct::web
