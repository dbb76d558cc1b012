// Pixel rules of the canvas, checked pixel for pixel on tiny boxes. Each picture is
// written one string per row: '.' the window colour, '#' the pen (navy), 'o' the brush
// (teal).
#include "common/ui/canvas.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/random_source.h"
#include "common/ui/colours.h"

namespace {

using Picture = std::vector<std::string>;

// Compares the whole colour value, so a shade that is only close, or any colour other than these
// three, becomes '?'. No expected picture holds a '?', so a stray colour makes the case fail.
char symbolOf(ct::Rgb pixel) {
  if (pixel == ct::clWindow) return '.';
  if (pixel == ct::clNavy) return '#';
  if (pixel == ct::clTeal) return 'o';
  return '?';
}

// Reads through pixel() over the canvas's own width and height, so a canvas of the wrong size
// gives rows of another length or number and fails as well.
Picture pictureOf(const ct::Canvas& canvas) {
  Picture picture;
  for (int y = 0; y < canvas.height(); ++y) {
    std::string row;
    for (int x = 0; x < canvas.width(); ++x)
      row += symbolOf(canvas.pixel(x, y));
    picture.push_back(row);
  }
  return picture;
}

// The leading line break puts the first row on a line of its own in a failure message, so the rows
// stand under each other and the two pictures can be compared by eye.
std::string shown(const Picture& picture) {
  std::string text = "\n";
  for (const std::string& row : picture)
    text += row + "\n";
  return text;
}

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
// The expected picture needs exactly `height` rows of `width` characters, since the comparison is
// of the joined text.
struct DrawingCase {
  std::string name;
  int width;
  int height;
  std::function<void(ct::Canvas&)> draw;
  Picture expected;
};

class CanvasDrawing : public testing::TestWithParam<DrawingCase> {};

// Every case starts from a new canvas with a navy pen and a teal brush. The pen width stays at its
// default, so a case that needs a wider pen sets it itself.
TEST_P(CanvasDrawing, DrawsExactlyThesePixels) {
  const DrawingCase& drawing = GetParam();
  ct::Canvas canvas(drawing.width, drawing.height);
  canvas.setPenColor(ct::clNavy);
  canvas.setBrushColor(ct::clTeal);
  drawing.draw(canvas);
  EXPECT_EQ(shown(pictureOf(canvas)), shown(drawing.expected));
}

// The corners (1, 1) and (5, 4) give columns 1 to 4 and rows 1 to 3, which leaves columns 2 and 3
// of row 2 for the brush. The shared pictures must stand above kDrawingCases, which copies them
// while the file's globals are initialised in order of definition.
const Picture kRectangleOneOneFiveFour{
    ".......",  //
    ".####..",  //
    ".#oo#..",  //
    ".####..",  //
    ".......",  //
};

// Fits only cases with a box 6 wide and 5 high.
const Picture kEmptySixByFive{
    "......",  //
    "......",  //
    "......",  //
    "......",  //
    "......",  //
};

// Clearing draws the pen along the top row and the left column only; no right or bottom side
// shows, whether the window passed to clear() is larger or smaller than the box.
const Picture kClearedBox{
    "######",  //
    "#.....",  //
    "#.....",  //
    "#.....",  //
};

const DrawingCase kDrawingCases[] = {
    {"RectangleCoversX1ToX2Minus1AndY1ToY2Minus1", 7, 5,
     [](ct::Canvas& c) { c.rectangle(1, 1, 5, 4); }, kRectangleOneOneFiveFour},
    {"RectangleCornersSwapped", 7, 5, [](ct::Canvas& c) { c.rectangle(5, 4, 1, 1); },
     kRectangleOneOneFiveFour},
    {"RectangleCornersMixed", 7, 5, [](ct::Canvas& c) { c.rectangle(1, 4, 5, 1); },
     kRectangleOneOneFiveFour},
    {"RectangleOneWideIsAllOutline",
     6,
     5,
     [](ct::Canvas& c) { c.rectangle(2, 1, 3, 4); },
     {
         "......",  //
         "..#...",  //
         "..#...",  //
         "..#...",  //
         "......",  //
     }},
    {"RectangleTwoByTwoHasNoInside",
     6,
     5,
     [](ct::Canvas& c) { c.rectangle(1, 1, 3, 3); },
     {
         "......",  //
         ".##...",  //
         ".##...",  //
         "......",  //
         "......",  //
     }},
    {"RectangleEmptyDrawsNothing", 6, 5,
     [](ct::Canvas& c) {
       // Equal x leaves no column between x1 and x2 - 1, and equal y in the next call leaves no
       // row, so not even an outline may appear.
       c.rectangle(2, 1, 2, 5);
       c.rectangle(1, 3, 6, 3);
     },
     kEmptySixByFive},
    {"RectanglePartlyOutsideIsClipped",
     5,
     4,
     [](ct::Canvas& c) { c.rectangle(-2, -2, 3, 3); },
     {
         "oo#..",  //
         "oo#..",  //
         "###..",  //
         ".....",  //
     }},
    {"LineRightExcludesEndPoint",
     7,
     3,
     [](ct::Canvas& c) {
       c.moveTo(1, 1);
       c.lineTo(5, 1);
     },
     {
         ".......",  //
         ".####..",  //
         ".......",  //
     }},
    {"LineLeftExcludesEndPoint",
     7,
     3,
     [](ct::Canvas& c) {
       // The start is drawn and the end is not, whichever way the line runs: here columns 5 down
       // to 2, where the line from 1 to 5 above covers 1 to 4.
       c.moveTo(5, 1);
       c.lineTo(1, 1);
     },
     {
         ".......",  //
         "..####.",  //
         ".......",  //
     }},
    {"LineDownExcludesEndPoint",
     4,
     5,
     [](ct::Canvas& c) {
       c.moveTo(2, 0);
       c.lineTo(2, 3);
     },
     {
         "..#.",  //
         "..#.",  //
         "..#.",  //
         "....",  //
         "....",  //
     }},
    {"LineDiagonalExcludesEndPoint",
     5,
     5,
     [](ct::Canvas& c) {
       c.moveTo(0, 0);
       c.lineTo(4, 4);
     },
     {
         "#....",  //
         ".#...",  //
         "..#..",  //
         "...#.",  //
         ".....",  //
     }},
    {"LineGentleTiesGoTowardsTheStart",
     5,
     3,
     [](ct::Canvas& c) {
       // The true line rises half a pixel per column. At x = 1 it is at 0.5 and at x = 3 at 1.5,
       // and both ties go to the row nearer the start, 0 and 1.
       c.moveTo(0, 0);
       c.lineTo(4, 2);
     },
     {
         "##...",  //
         "..##.",  //
         ".....",  //
     }},
    {"LineSteepUpwards",
     4,
     6,
     [](ct::Canvas& c) {
       // Five steps up for one to the left: the true x is 2, 1.8, 1.6, 1.4 and 1.2 on rows 5 to 1,
       // which rounds to columns 2, 2, 2, 1, 1. Row 0 holds the end point and stays empty.
       c.moveTo(2, 5);
       c.lineTo(1, 0);
     },
     {
         "....",  //
         ".#..",  //
         ".#..",  //
         "..#.",  //
         "..#.",  //
         "..#.",  //
     }},
    {"LineToToSamePointDrawsNothing", 6, 5,
     [](ct::Canvas& c) {
       c.moveTo(2, 2);
       c.lineTo(2, 2);
     },
     kEmptySixByFive},
    {"LinesContinueFromTheCurrentPoint",
     5,
     5,
     [](ct::Canvas& c) {
       // Each lineTo moves the current point to its end without drawing it, and the next line
       // draws it as its start. So the corners (3, 0) and (3, 3) are filled, while the last end
       // point (0, 3) stays open.
       c.moveTo(0, 0);
       c.lineTo(3, 0);
       c.lineTo(3, 3);
       c.lineTo(0, 3);
     },
     {
         "####.",  //
         "...#.",  //
         "...#.",  //
         ".###.",  //
         ".....",  //
     }},
    {"LineWidthThreeStampsEveryPixelWithItsNeighbours",
     8,
     5,
     [](ct::Canvas& c) {
       // The thin line would cover columns 2 to 4 of row 2; a 3 x 3 stamp on each of these pixels
       // widens that to columns 1 to 5 and rows 1 to 3.
       c.setPenWidth(3);
       c.moveTo(2, 2);
       c.lineTo(5, 2);
     },
     {
         "........",  //
         ".#####..",  //
         ".#####..",  //
         ".#####..",  //
         "........",  //
     }},
    {"EllipseSixBySixRowsOfFourSixSixSixSixFour",
     8,
     8,
     [](ct::Canvas& c) { c.ellipse(1, 1, 7, 7); },
     {
         "........",  //
         "..####..",  //
         ".#oooo#.",  //
         ".#oooo#.",  //
         ".#oooo#.",  //
         ".#oooo#.",  //
         "..####..",  //
         "........",  //
     }},
    {"EllipseFourByFourIsARoundDot",
     4,
     4,
     [](ct::Canvas& c) { c.ellipse(4, 4, 0, 0); },
     {
         ".##.",  //
         "#oo#",  //
         "#oo#",  //
         ".##.",  //
     }},
    {"EllipseWideOutlinesWhereTheRowAboveIsShorter",
     10,
     4,
     [](ct::Canvas& c) { c.ellipse(0, 0, 10, 4); },
     {
         "..######..",  //
         "##oooooo##",  //
         "##oooooo##",  //
         "..######..",  //
     }},
    {"EllipseHalfOutsideIsClipped",
     6,
     4,
     [](ct::Canvas& c) { c.ellipse(-3, -3, 3, 3); },
     {
         "oo#...",  //
         "oo#...",  //
         "##....",  //
         "......",  //
     }},
    {"ClearWithWindowLargerThanBoxShowsTopRowAndLeftColumn", 6, 4,
     [](ct::Canvas& c) {
       // Drawn first so that clearing has something to remove: its pixels in columns 2 to 5 of
       // rows 1 to 3 must all return to the window colour.
       c.rectangle(2, 1, 6, 4);
       c.clear(642, 559);
     },
     kClearedBox},
    {"ClearWithWindowSmallerThanBoxLeavesNoOldDrawing", 6, 4,
     [](ct::Canvas& c) {
       // This fills the whole box, so a clearing limited to the 3 x 2 window would leave old
       // pixels to the right of it and below it.
       c.rectangle(0, 0, 6, 4);
       c.clear(3, 2);
     },
     kClearedBox},
    {"FarOutRectangleShowsOnlyItsInside",
     4,
     3,
     [](ct::Canvas& c) { c.rectangle(-1000, -1000, 100000, 100000); },
     {
         "oooo",  //
         "oooo",  //
         "oooo",  //
     }},
    {"FarOutEllipseAroundTheBoxShowsOnlyItsInside",
     4,
     3,
     [](ct::Canvas& c) { c.ellipse(-100000, -100000, 100000, 100000); },
     {
         "oooo",  //
         "oooo",  //
         "oooo",  //
     }},
    {"FarOutLineThroughTheBox",
     5,
     5,
     [](ct::Canvas& c) {
       // The diagonal keeps x equal to y, so clipping must not move it off the pixels (0, 0) to
       // (4, 4). The second line runs leftwards and fills the whole of row 4, as both its ends lie
       // far outside.
       c.moveTo(-1000, -1000);
       c.lineTo(100000, 100000);
       c.moveTo(100000, 4);
       c.lineTo(-100000, 4);
     },
     {
         "#....",  //
         ".#...",  //
         "..#..",  //
         "...#.",  //
         "#####",  //
     }},
    {"ExtremeCoordinatesDrawNothingOutside", 6, 5,
     [](ct::Canvas& c) {
       // From INT_MIN to INT_MAX is a distance that does not fit in an int, so the drawing code
       // has to work out such lengths in a wider type. The rectangle's last column is -2, so even
       // an outline one pixel wider would stop short of column 0.
       c.setPenWidth(3);
       c.moveTo(INT_MIN, -1000);
       c.lineTo(INT_MAX, -1000);
       c.lineTo(INT_MAX, INT_MAX);
       c.ellipse(100000, 100000, 100006, 100006);
       c.rectangle(INT_MIN, INT_MIN, -1, INT_MAX);
       c.textOut(INT_MAX, INT_MAX, "");
     },
     kEmptySixByFive},
};

INSTANTIATE_TEST_SUITE_P(Cases, CanvasDrawing, testing::ValuesIn(kDrawingCases),
                         [](const testing::TestParamInfo<DrawingCase>& info) {
                           return info.param.name;
                         });

// Pixel (0, 3) is in the left column and (3, 0) in the top row, so both show the red pen. Pixel
// (3, 3) shows the window colour although the brush was green when clear() was called.
TEST(CanvasClear, LeavesTheBrushInTheWindowColourAndKeepsThePen) {
  ct::Canvas canvas(4, 4);
  canvas.setPenColor(ct::clRed);
  canvas.setBrushColor(ct::clGreen);
  canvas.clear(642, 559);
  EXPECT_EQ(canvas.brushColor(), ct::clWindow);
  EXPECT_EQ(canvas.penColor(), ct::clRed);
  EXPECT_EQ(canvas.pixel(0, 3), ct::clRed);
  EXPECT_EQ(canvas.pixel(3, 0), ct::clRed);
  EXPECT_EQ(canvas.pixel(3, 3), ct::clWindow);
}

// A drawing clipped to a small box must match the same drawing on a box large enough to
// hold all of it, shifted: clipping changes which pixels show, never where they are.
TEST(CanvasClipping, ClippedDrawingMatchesTheSameDrawingOnALargerBox) {
  constexpr int kSmall = 10;
  // Must exceed the largest negative coordinate plus the pen's extra pixel. A coordinate of -20
  // lands at 10 and one of 29 at 59, well inside the large box of 10 + 2 * 30 = 70 pixels, so
  // nothing is clipped there.
  constexpr int kShift = 30;
  // The fixed seed repeats the same shapes on every run, so a reported failure can be reproduced.
  ct::RandomSource source(20240601);
  const auto coordinate = [&source] { return static_cast<int>(source.below(50)) - 20; };
  for (int trial = 0; trial < 4000; ++trial) {
    const int x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
    // 0 is a rectangle, 1 an ellipse, 2 a thin line and 3 a line with a pen of 3 pixels, a
    // thousand trials of each.
    const int shape = trial % 4;
    ct::Canvas small(kSmall, kSmall);
    ct::Canvas large(kSmall + 2 * kShift, kSmall + 2 * kShift);
    for (ct::Canvas* canvas : {&small, &large}) {
      const int shift = canvas == &small ? 0 : kShift;
      canvas->setPenColor(ct::clNavy);
      canvas->setBrushColor(ct::clTeal);
      canvas->setPenWidth(shape == 3 ? 3 : 1);
      if (shape == 0) canvas->rectangle(x1 + shift, y1 + shift, x2 + shift, y2 + shift);
      if (shape == 1) canvas->ellipse(x1 + shift, y1 + shift, x2 + shift, y2 + shift);
      if (shape >= 2) {
        canvas->moveTo(x1 + shift, y1 + shift);
        canvas->lineTo(x2 + shift, y2 + shift);
      }
    }
    for (int y = 0; y < kSmall; ++y) {
      for (int x = 0; x < kSmall; ++x) {
        ASSERT_EQ(small.pixel(x, y), large.pixel(x + kShift, y + kShift))
            << "shape " << shape << " from (" << x1 << ", " << y1 << ") to (" << x2 << ", " << y2
            << "), pixel (" << x << ", " << y << ")";
      }
    }
  }
}

// The line is the nearest pixel to the true line at every step: checked against the
// straight line for many random lines of every direction.
TEST(CanvasLine, EveryPixelLiesWithinHalfAPixelOfTheTrueLine) {
  // No pen is set, so the test relies on a new canvas having a black pen one pixel wide.
  ct::RandomSource source(77);
  for (int trial = 0; trial < 300; ++trial) {
    const int x0 = static_cast<int>(source.below(40));
    const int y0 = static_cast<int>(source.below(40));
    const int x1 = static_cast<int>(source.below(40));
    const int y1 = static_cast<int>(source.below(40));
    ct::Canvas canvas(40, 40);
    canvas.moveTo(x0, y0);
    canvas.lineTo(x1, y1);
    // One pixel per step along the longer axis, with the start counted and the end not. It is 0
    // when both points coincide; then nothing is drawn and the divisions below are not reached.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    int drawn = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) {
        if (canvas.pixel(x, y) != ct::clBlack) continue;
        ++drawn;
        // Distance along the shorter axis from the true line, at this pixel's step.
        const bool xMajor = std::abs(x1 - x0) >= std::abs(y1 - y0);
        // For the line from (0, 0) to (4, 2), the pixel (3, 1) gives t = 0.75 and a true y of 1.5.
        // It is exactly 0.5 away, which is why the bound includes 0.5.
        const double t = xMajor ? double(x - x0) / (x1 - x0) : double(y - y0) / (y1 - y0);
        const double along = xMajor ? y0 + t * (y1 - y0) : x0 + t * (x1 - x0);
        ASSERT_LE(std::abs((xMajor ? y : x) - along), 0.5)
            << "(" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ") at (" << x << ", " << y
            << ")";
      }
    }
    // The distance check looks only at pixels that were drawn, so a line with gaps would pass it;
    // the count catches that.
    EXPECT_EQ(drawn, steps) << "(" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
    EXPECT_EQ(canvas.pixel(x1, y1), ct::clWindow) << "end point drawn";
  }
}

TEST(CanvasSize, StartsInTheWindowColour) {
  const ct::Canvas canvas(250, 200);
  EXPECT_EQ(canvas.width(), 250);
  EXPECT_EQ(canvas.height(), 200);
  EXPECT_EQ(canvas.image().width(), 250);
  EXPECT_EQ(canvas.pixel(0, 0), ct::clWindow);
  EXPECT_EQ(canvas.pixel(249, 199), ct::clWindow);
}

// The address is compared before the size really changes, as a new size may move the pixels. Going
// to 6 x 2 then drops the bottom row and adds two columns on the right. The inside of the
// rectangle shows as '.' because the brush was never set and starts in the window colour.
TEST(CanvasSize, SameSizeKeepsThePictureAndNewAreaIsWindowColour) {
  ct::Canvas canvas(4, 3);
  canvas.setPenColor(ct::clNavy);
  canvas.rectangle(0, 0, 4, 3);
  const ct::Rgb* before = canvas.image().data();
  canvas.setSize(4, 3);
  EXPECT_EQ(canvas.image().data(), before) << "reallocated for the same size";
  EXPECT_EQ(canvas.pixel(3, 2), ct::clNavy);

  canvas.setSize(6, 2);
  EXPECT_EQ(canvas.width(), 6);
  EXPECT_EQ(canvas.height(), 2);
  EXPECT_EQ(shown(pictureOf(canvas)), shown({"####..", "#..#.."}));
}

}  // namespace
