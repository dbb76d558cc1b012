// What the build writes from the page port's rows, on a small table of made-up calls: each
// kind of value carried the same way on the module's side (its EM_JS function and the C++
// that calls it) and in the page's type; and the real rows' kinds as the interfaces declare
// them.
#include "web/tools/page_port_glue.h"

#include <array>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "web/modules/page_port.h"

namespace ct::web {

// Declared only: a row takes its signature, nothing calls it.
TextCellSize measure(std::string_view text, Rgb ink, Rgb* pixels);

namespace {

// Each member brings another kind of value across: a text with an int coming back from a const
// member, a flag, a real number, and no arguments at all. measure, declared above, adds what a
// function of its own needs: a colour, pixels and a cell size.
class Lamp {
 public:
  virtual ~Lamp() = default;
  virtual int brightness(std::string_view room) const = 0;
  virtual void switchOn(std::string_view room, bool on) = 0;
  virtual void fade(double milliseconds) = 0;
  virtual void stop() = 0;
};

// The types come from the member or function given as template argument. A C++ signature does not
// carry parameter names, so each row lists them in order, one for each parameter.
constexpr std::array kLampCalls{
    Call<&Lamp::brightness>("brightness", {"room"}, "How bright the room's lamp is."),
    Call<&Lamp::switchOn>("switchOn", {"room", "on"}, "Switches the room's lamp on or off."),
    Call<&Lamp::fade>("fade", {"milliseconds"}, "Fades the lamps out."),
    Call<&Lamp::stop>("stop", {}, "Stops fading."),
    Call<&measure>("measure", {"text", "ink", "pixels"}, "Measures the text."),
};

// Both texts are looked for as pieces of the full output, so a row need not show everything
// written for its call. Spaces and line ends count.
struct Written {
  const char* call;
  // The pieces show why values change form on the way. A string_view need not end in a NUL, so its
  // length goes along. A colour with its top bit set would reach JavaScript as a negative number,
  // which >>> 0 turns back: 0xFF000000 arrives as -16777216 and becomes 4278190080. The cell's two
  // ints come back through pointers, and >> 2 makes a byte address an index into HEAP32, so
  // address 64 is item 16.
  const char* glue;   // in the module's side
  const char* types;  // in the page's type
};

// clang-format off
const Written kWritten[] = {
    {"a text goes as a pointer and a length; an int comes back; a const member stays const",
     "EM_JS(int, ct_js_brightness, (const char* room, int roomLength), {\n"
     "  return Module.page.brightness(UTF8ToString(room, roomLength));\n"
     "});\n",
     "  /** How bright the room's lamp is. */\n"
     "  brightness(room: string): number;\n"},
    {"the member that calls it",
     "  int brightness(std::string_view room) const override {\n"
     "    return ct_js_brightness(room.data(), static_cast<int>(room.size()));\n"
     "  }\n",
     "interface PagePort {\n"},
    {"a flag goes as an int and arrives as a boolean",
     "EM_JS(void, ct_js_switch_on, (const char* room, int roomLength, int on), {\n"
     "  Module.page.switchOn(UTF8ToString(room, roomLength), on != 0);\n"
     "});\n",
     "  switchOn(room: string, on: boolean): void;\n"},
    {"the flag's member",
     "  void switchOn(std::string_view room, bool on) override {\n"
     "    ct_js_switch_on(room.data(), static_cast<int>(room.size()), on ? 1 : 0);\n"
     "  }\n",
     "  fade(milliseconds: number): void;\n"},
    {"a call without arguments",
     "EM_JS(void, ct_js_stop, (), {\n"
     "  Module.page.stop();\n"
     "});\n",
     "  stop(): void;\n"},
    {"a function of its own: a colour unsigned, pixels by address, the cell through memory",
     "EM_JS(void, ct_js_measure, (const char* text, int textLength, unsigned ink, unsigned* pixels, "
     "int* cellWidth, int* cellHeight), {\n"
     "  const cell = Module.page.measure(UTF8ToString(text, textLength), ink >>> 0, pixels);\n"
     "  HEAP32[cellWidth >> 2] = cell.width;\n"
     "  HEAP32[cellHeight >> 2] = cell.height;\n"
     "});\n",
     "  measure(text: string, ink: number, pixels: number): { width: number; height: number };\n"},
    {"the function, outside the window",
     "};\n\n}  // namespace\n\n"
     "PageWindow& ThePageWindow() {\n  static DomWindow window;\n  return window;\n}\n\n"
     "TextCellSize page::measure(std::string_view text, Rgb ink, Rgb* pixels) {\n"
     "  TextCellSize cell;\n"
     "  ct_js_measure(text.data(), static_cast<int>(text.size()), ink, pixels, &cell.width, "
     "&cell.height);\n"
     "  return cell;\n"
     "}\n",
     "}\n"},
};
// clang-format on

TEST(PagePortGlue, EachKindOfValueCrossesTheSameWayOnBothSides) {
  // Both texts are made from the same rows, so a call's name, arguments and result have one source
  // on either side.
  const std::string glue = PagePortGlue(kLampCalls);
  const std::string types = PagePortTypes(kLampCalls);
  for (const Written& written : kWritten) {
    // Names the row in a failure message; without it, the checks in this loop would look alike for
    // each row.
    SCOPED_TRACE(written.call);
    EXPECT_NE(glue.find(written.glue), std::string::npos) << glue;
    EXPECT_NE(types.find(written.types), std::string::npos) << types;
  }
  // The pieces above may stand anywhere, so the two ends are checked separately: the opening note
  // of the C++ and the closing brace of the page's interface.
  EXPECT_TRUE(glue.starts_with("// Made by the site's build"));
  EXPECT_TRUE(types.ends_with("}\n"));
}

TEST(PagePortGlue, TheRowsTakeTheirKindsFromTheInterfaces) {
  // Returns a copy of the first row with that name. ASSERT macros return without a value and
  // cannot be used in a lambda that returns a row, so a missing name is recorded with ADD_FAILURE
  // and an empty row is handed back.
  const auto row = [](std::string_view name) {
    for (const PageCall& call : kPagePort) {
      if (call.name == name) return call;
    }
    ADD_FAILURE() << "no row " << name;
    return PageCall{};
  };
  // A const member that returns an int, the real counterpart of Lamp's brightness.
  const PageCall itemIndex = row("itemIndex");
  EXPECT_TRUE(itemIndex.member);
  EXPECT_TRUE(itemIndex.constant);
  EXPECT_EQ(itemIndex.result, PageValue::Integer);
  const PageCall setEnabled = row("setEnabled");
  // The count is asserted before the second argument is read, so a changed signature stops the
  // test here instead of indexing past the end.
  ASSERT_EQ(setEnabled.arguments().size(), 2u);
  EXPECT_EQ(setEnabled.arguments()[1].value, PageValue::Flag);
  EXPECT_FALSE(setEnabled.constant);
  EXPECT_EQ(row("wakeAfter").arguments()[0].value, PageValue::Real);
  // A function of its own, as measure is in the small table, so member is false. The checks below
  // go by position: moving a parameter of drawText means changing the indexes 5 and 7 too.
  const PageCall drawText = row("drawText");
  EXPECT_FALSE(drawText.member);
  ASSERT_EQ(drawText.arguments().size(), 10u);
  EXPECT_EQ(drawText.arguments()[5].value, PageValue::Colour);
  EXPECT_EQ(drawText.arguments()[7].value, PageValue::Pixels);
  EXPECT_EQ(row("textSize").result, PageValue::CellSize);
}

}  // namespace
}  // namespace ct::web
