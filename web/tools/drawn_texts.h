// Every character a program's window can draw, by the face it is drawn in: what the site's
// fonts are cut down to. Worked out by running the program rather than from a list kept by
// hand: the window is built from its layout (title, captions, radio items, each in its
// control's font) and its run control is driven through the same interfaces a page fills
// (WindowPort, the timer's wake-ups, TextRasterizer), with every item of every radio group
// picked in turn, Start pressed and each job run to its end, the other buttons pressed while
// it runs. Every text the run control sets, appends or has rasterized is kept with its face;
// each counter's face also gets the ten digits, whatever numbers a job reaches.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace ct::web {

// A face as the site serves it: a family, a CSS weight and style, and the generic family
// that stands in when the face cannot be loaded.
struct DrawnFace {
  std::string family;
  int weight = 400;
  bool italic = false;
  bool serif = false;
  friend bool operator==(const DrawnFace&, const DrawnFace&) = default;
  // Spelt out: emscripten's standard library has no three-way comparison of strings.
  friend bool operator<(const DrawnFace& a, const DrawnFace& b) {
    return std::tie(a.family, a.weight, a.italic, a.serif) <
           std::tie(b.family, b.weight, b.italic, b.serif);
  }
};

using DrawnCharacters = std::map<DrawnFace, std::set<char32_t>>;

// The characters the program's window draws; no value for an unknown program ("clarvel",
// "tamsel2", "tamsel1").
std::optional<DrawnCharacters> RecordDrawnTexts(std::string_view program);

// The face of a page's window title bar (site.css: bold Liberation Sans).
DrawnFace TitleBarFace();

// The code points of UTF-8 text; a malformed byte counts as U+FFFD.
std::vector<char32_t> CodePoints(std::string_view utf8);

}  // namespace ct::web
