// A layout's own arithmetic: finding a control, a control's place in the window's client
// area through its panels, the client area inside the frame, the controls Tab reaches in
// order, and the button Enter presses.
#include <array>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "common/ui/window_layout.h"

namespace {

using namespace ct;

constexpr std::array<std::string_view, 2> kItems{"a", "b"};

// A window with a panel in a panel, controls that take no focus, one that Tab passes by,
// and tab orders given out of the controls' own order.
constexpr std::array kControls{
    ControlLayout{
        .kind = ControlKind::Label, .name = "Caption", .rect = {0, 0, 50, 10}, .tabOrder = 0},
    ControlLayout{
        .kind = ControlKind::Button, .name = "Late", .rect = {5, 5, 20, 20}, .tabOrder = 9},
    ControlLayout{
        .kind = ControlKind::Panel, .name = "Outer", .rect = {100, 200, 80, 80}, .tabOrder = 1},
    ControlLayout{.kind = ControlKind::Panel,
                  .name = "Inner",
                  .rect = {10, 20, 40, 40},
                  .parent = "Outer",
                  .tabOrder = 1},
    ControlLayout{.kind = ControlKind::RadioGroup,
                  .name = "Choice",
                  .rect = {3, 4, 30, 30},
                  .parent = "Inner",
                  .items = kItems,
                  .tabOrder = 0},
    ControlLayout{.kind = ControlKind::Edit,
                  .name = "Field",
                  .rect = {1, 1, 10, 10},
                  .parent = "Outer",
                  .tabOrder = 0},
    ControlLayout{
        .kind = ControlKind::PaintBox, .name = "Chart", .rect = {0, 50, 60, 60}, .tabOrder = 2},
    ControlLayout{
        .kind = ControlKind::Memo, .name = "Log", .rect = {0, 120, 60, 30}, .tabOrder = 0},
    ControlLayout{.kind = ControlKind::Edit, .name = "Untabbed", .rect = {0, 160, 60, 20}},
};

constexpr WindowLayout kWindow{
    .name = "Form1", .outer = {10, 20, 300, 200}, .defaultButton = "Late", .controls = kControls};

TEST(WindowLayout, FindsControlsByName) {
  ASSERT_NE(kWindow.find("Choice"), nullptr);
  EXPECT_EQ(kWindow.find("Choice")->parent, "Inner");
  EXPECT_EQ(kWindow.find("Nothing"), nullptr);
}

TEST(WindowLayout, AControlStandsInTheClientAreaThroughItsPanels) {
  EXPECT_EQ(kWindow.clientRect(*kWindow.find("Choice")), (Rect{113, 224, 30, 30}));
  EXPECT_EQ(kWindow.clientRect(*kWindow.find("Field")), (Rect{101, 201, 10, 10}));
  EXPECT_EQ(kWindow.clientRect(*kWindow.find("Late")), (Rect{5, 5, 20, 20}));
}

// Equal tab orders keep the controls' own order; a panel's controls come at its place.
TEST(WindowLayout, TabReachesTheControlsInTheirTabOrderThroughPanels) {
  EXPECT_EQ(kWindow.tabStops(), (std::vector<std::string_view>{"Log", "Field", "Choice", "Late"}));
}

// A 4 px border on each side and a 23 px title bar above.
TEST(WindowLayout, TheClientAreaIsTheOuterSizeLessTheFrame) {
  EXPECT_EQ(kWindow.clientWidth(), 300 - 8);
  EXPECT_EQ(kWindow.clientHeight(), 200 - 31);
}

struct EnterCase {
  std::string_view focused;
  std::string_view pressed;
};

// A focused button itself; the default button from anywhere else, a radio group, an edit
// field, a paint box, no focus at all; nothing in a memo, which takes Enter as a new line.
TEST(WindowLayout, EnterPressesTheFocusedButtonOrTheDefaultOneButNothingInAMemo) {
  constexpr EnterCase kCases[] = {{"Late", "Late"},  {"Choice", "Late"},  {"Field", "Late"},
                                  {"Chart", "Late"}, {"", "Late"},        {"Nothing", "Late"},
                                  {"Log", ""},       {"Untabbed", "Late"}};
  for (const EnterCase& c : kCases)
    EXPECT_EQ(kWindow.enterButton(c.focused), c.pressed) << "focus on " << c.focused;
  constexpr WindowLayout kNoDefault{.controls = kControls};
  EXPECT_EQ(kNoDefault.enterButton("Field"), "");
  EXPECT_EQ(kNoDefault.enterButton("Late"), "Late");
}

}  // namespace
