// Clarvel's window as laid out, checked once on the layout data: every control's kind,
// place, caption, font and colours, the items of the radio groups and what they stand for,
// the tab order, the default button and the timer. The desktop's rendering of layouts is
// checked generically in the desktop tests.
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "common/ui/colours.h"
#include "common/ui/window_layout.h"
#include "organisation/ui/clarvel_layout.h"

namespace {

using namespace ct;
using namespace ct::organisation;

// Looks a control up by name and gives a reference that is usable even when the name is unknown.
// The failure is recorded without stopping the test, since a fatal gtest assertion cannot be used
// in a function that returns a value.
const ControlLayout& Control(std::string_view name) {
  const ControlLayout* control = ClarvelLayout().find(name);
  if (control == nullptr) {
    ADD_FAILURE() << "no control " << name;
    // Static, because the reference handed back must outlive the call. The caller goes on with
    // this default control, so its own comparisons may fail as well after the message that names
    // the missing control.
    static const ControlLayout none;
    return none;
  }
  return *control;
}

TEST(ClarvelLayout, WindowTitlePlaceAndDefaultButton) {
  const WindowLayout& layout = ClarvelLayout();
  EXPECT_EQ(layout.name, "Form1");
  EXPECT_EQ(layout.title, "Clarvel");
  EXPECT_EQ(layout.outer, (Rect{167, 112, 642, 559}));
  EXPECT_EQ(layout.colour, clBtnFace);
  EXPECT_EQ(layout.defaultButton, "BitBtn2");
  EXPECT_EQ(layout.initialFocus, "BitBtn1");
  // Fatal, so that timers[0] is not read from an empty list.
  ASSERT_EQ(layout.timers.size(), 1u);
  EXPECT_EQ(layout.timers[0].name, "Timer1");
  EXPECT_EQ(layout.timers[0].interval, 100);
  EXPECT_TRUE(layout.timers[0].enabled);
}

// One expected control. An empty parent means the control stands directly in the window; otherwise
// the parent is named, as Panel1 is for the two radio groups.
struct Place {
  const char* name;
  ControlKind kind;
  // Left, top, width and height: OrgMap's 250 and 200 are the size of its picture, not its right
  // and bottom edges.
  Rect rect;  // in the parent's client area
  const char* parent;
  const char* caption;  // typos included
};

// As laid out, in the order the controls are made.
const Place kPlaces[] = {
    {"OrgMap", ControlKind::PaintBox, {59, 82, 250, 200}, "", ""},
    {"ScoreMap", ControlKind::PaintBox, {336, 298, 250, 200}, "", ""},
    {"MFMap", ControlKind::PaintBox, {336, 82, 250, 200}, "", ""},
    {"Label1", ControlKind::Label, {216, 296, 42, 13}, "", "Period"},
    {"Label2", ControlKind::Label, {192, 320, 69, 13}, "", "N perlaced"},
    {"Panel1", ControlKind::Panel, {56, 360, 257, 145}, "", ""},
    {"OrgForm", ControlKind::RadioGroup, {8, 8, 120, 50}, "Panel1", "OrgForm"},
    {"Discrimination", ControlKind::RadioGroup, {8, 64, 120, 50}, "Panel1", "Discrimination"},
    {"BitBtn1", ControlKind::Button, {200, 400, 75, 23}, "", "Start"},
    {"StopButton", ControlKind::Button, {200, 424, 41, 23}, "", "Stop"},
    {"GoButton", ControlKind::Button, {248, 424, 25, 23}, "", "Go"},
    {"BitBtn2", ControlKind::Button, {200, 448, 75, 23}, "", "End"},
    {"Edit3", ControlKind::Edit, {192, 376, 89, 21}, "", ""},
    {"Memo1", ControlKind::Memo, {56, 288, 129, 65}, "", ""},
    {"Edit1", ControlKind::Edit, {272, 296, 40, 20}, "", ""},
    {"Edit2", ControlKind::Edit, {272, 320, 41, 20}, "", ""},
    {"ScrollBar1", ControlKind::ScrollBar, {176, 480, 121, 16}, "", ""},
    {"StaticText3", ControlKind::StaticText, {96, 480, 72, 16}, "", "Adjust Speed"},
    {"StaticText1",
     ControlKind::StaticText,
     {29, 10, 554, 31},
     "",
     "Simulation: Male-female differences in Organizations"},
    {"StaticText2", ControlKind::StaticText, {480, 48, 100, 24}, "", "demo version"},
};

TEST(ClarvelLayout, ControlsStandWhereTheLayoutPutsThemWithTheirCaptions) {
  const auto controls = ClarvelLayout().controls;
  // The loop pairs controls and rows by index, so the counts must agree before it starts. A
  // control added to the layout needs its row at the same position here, or the rows after it are
  // compared with the wrong controls.
  ASSERT_EQ(controls.size(), std::size(kPlaces));
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const Place& place = kPlaces[i];
    SCOPED_TRACE(place.name);
    EXPECT_EQ(controls[i].name, place.name);
    EXPECT_EQ(controls[i].kind, place.kind);
    EXPECT_EQ(controls[i].rect, place.rect);
    EXPECT_EQ(controls[i].parent, place.parent);
    EXPECT_EQ(controls[i].caption, place.caption);
  }
  // A child's place is relative to its parent, so clientRect adds the panel's corner: 56 + 8 = 64
  // and 360 + 8 = 368. For Discrimination the top is 360 + 64 = 424.
  EXPECT_EQ(ClarvelLayout().clientRect(Control("OrgForm")), (Rect{64, 368, 120, 50}));
  EXPECT_EQ(ClarvelLayout().clientRect(Control("Discrimination")), (Rect{64, 424, 120, 50}));
}

// A picked item's index is also the index into the shape or bias table, so captions and tables
// must keep the same order. Swapping only one of them would make a caption stand for the other
// value.
TEST(ClarvelLayout, RadioGroupsStandForShapesAndBiases) {
  const ControlLayout& orgForm = Control("OrgForm");
  ASSERT_EQ(orgForm.items.size(), 2u);
  EXPECT_EQ(orgForm.items[0], "Pyramid");
  EXPECT_EQ(orgForm.items[1], "Rectangle");
  EXPECT_EQ(orgForm.columns, 1);
  // With these two selections the window opens on the pyramid and the 5% bias, 4.58.
  EXPECT_EQ(orgForm.selected, 0);
  EXPECT_EQ(kOrgFormShapes[0], Shape::Pyramid);
  EXPECT_EQ(kOrgFormShapes[1], Shape::Rectangle);

  const ControlLayout& discrimination = Control("Discrimination");
  ASSERT_EQ(discrimination.items.size(), 2u);
  EXPECT_EQ(discrimination.items[0], "1%");
  EXPECT_EQ(discrimination.items[1], "5%");
  EXPECT_EQ(discrimination.columns, 2);
  EXPECT_EQ(discrimination.selected, 1);
  EXPECT_EQ(kDiscriminationBiases[0], 2.01);
  EXPECT_EQ(kDiscriminationBiases[1], 4.58);
}

struct Look {
  const char* name;
  FontSpec font;
  // An empty value expects that the layout names no background for the control; it does not match
  // a control that has one, whatever the colour.
  std::optional<Rgb> background;
  Bevel bevel;
};

// F1 and F2 differ in the typeface only, F2 and F3 in the colour only. The typeface names use
// full-width letters, and a spelling in plain ASCII letters would be another name.
constexpr FontSpec F1{"ＭＳ Ｐゴシック", 13, true, false, clNavy};
constexpr FontSpec F2{"ＭＳ ゴシック", 13, true, false, clNavy};
constexpr FontSpec F3{"ＭＳ ゴシック", 13, true, false, clBlack};

TEST(ClarvelLayout, FontsAndColoursAsLaidOut) {
  const Look looks[] = {
      {"Label1", F1, clCaptionText, Bevel::None},
      {"Label2", F1, clCaptionText, Bevel::None},
      {"Panel1", kWindowDefaultFont, clScrollBar, Bevel::RaisedOuterAndInner},
      {"OrgForm", F1, clScrollBar, Bevel::None},
      {"Discrimination", F2, clBtnFace, Bevel::None},
      {"BitBtn1", F3, std::nullopt, Bevel::None},
      {"StopButton", F1, std::nullopt, Bevel::None},
      {"GoButton", {"ＭＳ Ｐゴシック", 13, true, false, clWindowText}, std::nullopt, Bevel::None},
      {"BitBtn2", F3, std::nullopt, Bevel::None},
      {"Edit3", F1, std::nullopt, Bevel::None},
      {"Edit1", kWindowDefaultFont, std::nullopt, Bevel::None},
      {"Memo1", kWindowDefaultFont, std::nullopt, Bevel::None},
      {"StaticText3", kWindowDefaultFont, clGradientActiveCaption, Bevel::Raised},
      {"StaticText1", {"Arial Black", 19, false, false, clNavy}, clInfoBk, Bevel::None},
      {"StaticText2", {"Arial Black", 13, false, true, clNavy}, clInfoBk, Bevel::None},
  };
  // Controls are found by name here, so the order of the rows is free, unlike that of kPlaces.
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    EXPECT_EQ(Control(look.name).font, look.font);
    EXPECT_EQ(Control(look.name).background, look.background);
    EXPECT_EQ(Control(look.name).bevel, look.bevel);
  }
  EXPECT_EQ(Control("BitBtn1").picture, ButtonPicture::CheckMark);
  EXPECT_EQ(Control("BitBtn2").picture, ButtonPicture::OpenDoor);
  // The bar starts midway. The run control's tests expect a pause of 100 - position steps after a
  // tick, so 50 gives 50 steps and the maximum of 100 gives no pause at all.
  const ScrollRange& speed = Control("ScrollBar1").scroll;
  EXPECT_EQ(speed.minimum, 0);
  EXPECT_EQ(speed.maximum, 100);
  EXPECT_EQ(speed.position, 50);
  EXPECT_EQ(speed.smallStep, 1);
  EXPECT_EQ(speed.largeStep, 25);
}

// Orders count within one parent. Discrimination and OrgForm lie in Panel1 and start again at 0,
// so they do not clash with BitBtn1 and BitBtn2. The order follows neither the making of the
// controls nor their place: OrgForm is made first and stands above Discrimination, yet comes after
// it.
TEST(ClarvelLayout, TabOrderAsLaidOut) {
  const std::pair<const char*, int> orders[] = {
      {"BitBtn1", 0},   {"BitBtn2", 1},    {"Panel1", 2},         {"Edit1", 3},
      {"Memo1", 4},     {"StopButton", 7}, {"ScrollBar1", 8},     {"Edit2", 9},
      {"GoButton", 10}, {"Edit3", 11},     {"Discrimination", 0}, {"OrgForm", 1},
  };
  for (const auto& [name, order] : orders)
    EXPECT_EQ(Control(name).tabOrder, order) << name;
}

}  // namespace
