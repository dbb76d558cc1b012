// A window's layout as the JSON text a page builds the window from: the window's title, outer
// and client size and colour, and every control with its kind, place, caption, items, font
// (already mapped to the stand-in family the site serves), colours, bevel, picture shapes,
// scroll range and its place in the tab sequence, so that the page's script needs no table
// of its own.
#pragma once

#include "common/ui/window_layout.h"
#include "web/json_text.h"

namespace ct::web {

// The frame a window's outer size includes around its client area: 4 px on each side and a
// 23 px title bar, as the desktop front end takes it.
inline constexpr int kFrameWidth = 8;
inline constexpr int kFrameHeight = 31;
inline constexpr int kTitleBarHeight = 23;

void WriteLayout(const WindowLayout& layout, JsonText& json);

}  // namespace ct::web
