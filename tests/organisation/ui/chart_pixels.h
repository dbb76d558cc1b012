// Reading the Clarvel charts' pixels in a test: colours by the names the charts use, so a
// failure says "x 57 is teal, not navy", and whole runs of a row checked at once.
#pragma once

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "common/ui/canvas.h"
#include "common/ui/colours.h"

namespace ct::organisation::testing {

// Middle row of a level's bar in the charts (level 1 at the bottom, 8 at the top).
inline int RowMiddle(int level) {
  return 200 - 20 * level;
}

// The row on which a level's score marker is centred: the top edge of its bar's row.
inline int MarkerY(int level) {
  return 200 - 10 - 20 * level;
}

inline std::string ColourName(Rgb colour) {
  switch (colour & 0xffffffu) {
    case clNavy & 0xffffffu:
      return "navy";
    case clTeal & 0xffffffu:
      return "teal";
    case clBlue & 0xffffffu:
      return "blue";
    case clRed & 0xffffffu:
      return "red";
    case clFuchsia & 0xffffffu:
      return "fuchsia";
    case clWindow & 0xffffffu:
      return "window";
    case clBlack & 0xffffffu:
      return "black";
    default:
      break;
  }
  char text[16];
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(colour & 0xffffffu));
  return text;
}

inline std::string ColourAt(const Canvas& canvas, int x, int y) {
  return ColourName(canvas.pixel(x, y));
}

// Columns from..to (both included) of row y all in one colour.
inline ::testing::AssertionResult RowIs(const Canvas& canvas, int y, int from, int to, Rgb colour) {
  for (int x = from; x <= to; ++x) {
    if ((canvas.pixel(x, y) & 0xffffffu) != (colour & 0xffffffu)) {
      return ::testing::AssertionFailure()
             << "(" << x << ", " << y << ") is " << ColourAt(canvas, x, y) << ", not "
             << ColourName(colour) << " as all of x " << from << ".." << to;
    }
  }
  return ::testing::AssertionSuccess();
}

// Rows from..to (both included) of column x all in one colour.
inline ::testing::AssertionResult ColumnIs(const Canvas& canvas, int x, int from, int to,
                                           Rgb colour) {
  for (int y = from; y <= to; ++y) {
    if ((canvas.pixel(x, y) & 0xffffffu) != (colour & 0xffffffu)) {
      return ::testing::AssertionFailure()
             << "(" << x << ", " << y << ") is " << ColourAt(canvas, x, y) << ", not "
             << ColourName(colour) << " as all of y " << from << ".." << to;
    }
  }
  return ::testing::AssertionSuccess();
}

// A bar drawn as rectangle (x1, row top, x2, row bottom): at the row's middle, navy
// outline columns x1 and x2 - 1 around a fill of x1 + 1 .. x2 - 2.
inline ::testing::AssertionResult BarAt(const Canvas& canvas, int level, int x1, int x2, Rgb fill) {
  const int y = RowMiddle(level);
  if (::testing::AssertionResult left = RowIs(canvas, y, x1, x1, clNavy); !left) return left;
  if (::testing::AssertionResult inside = RowIs(canvas, y, x1 + 1, x2 - 2, fill); !inside)
    return inside;
  return RowIs(canvas, y, x2 - 1, x2 - 1, clNavy);
}

// A score marker, the 6 x 6 disc of ellipse (x - 3, y - 3, x + 3, y + 3): fuchsia inside
// (x - 2 .. x + 1 on the four middle rows), a navy rim, the window colour just beyond.
inline ::testing::AssertionResult MarkerAt(const Canvas& canvas, int level, int x) {
  const int y = MarkerY(level);
  for (int row = y - 2; row <= y + 1; ++row) {
    if (::testing::AssertionResult inside = RowIs(canvas, row, x - 2, x + 1, clFuchsia); !inside)
      return inside;
  }
  if (::testing::AssertionResult rim = RowIs(canvas, y, x - 3, x - 3, clNavy); !rim) return rim;
  if (::testing::AssertionResult rim = RowIs(canvas, y, x + 2, x + 2, clNavy); !rim) return rim;
  if (::testing::AssertionResult top = RowIs(canvas, y - 3, x - 2, x + 1, clNavy); !top) return top;
  return RowIs(canvas, y + 2, x - 2, x + 1, clNavy);
}

// Where a marker stood, every pixel of its 6 x 6 square is back to the window colour.
inline ::testing::AssertionResult MarkerErasedAt(const Canvas& canvas, int level, int x) {
  const int y = MarkerY(level);
  for (int row = y - 3; row <= y + 2; ++row) {
    if (::testing::AssertionResult erased = RowIs(canvas, row, x - 3, x + 2, clWindow); !erased)
      return erased;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace ct::organisation::testing
