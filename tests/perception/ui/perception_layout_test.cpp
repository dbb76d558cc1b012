// The window of Tamsel2 and Tamsel1 as laid out, checked once on the layout data: every
// control's place and caption, fonts and colours, the radio items and what they stand for,
// the tab order, the default button and the focus at start, and the few controls in which
// the two programs differ.
#include <optional>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "common/ui/colours.h"
#include "common/ui/window_layout.h"
#include "perception/ui/perception_layout.h"

namespace ct::perception {
namespace {

// Runs one set of expectations over two layout functions, which arrive as test parameters. A table
// of the controls common to both programs is joined with the parameter's own entries, and the
// result must match the layout in number and, entry by entry, in kind, rectangle and caption.
// Lookups go through the fixture by control name; a name that is not found is recorded as a
// failure and answered with an empty control, so the remaining checks still run. The tests only
// read the layouts, so they need no order among themselves.
struct Placement {
  const char* name;
  ControlKind kind;
  Rect rect;  // in the window's client area, or in Panel1's for the radio groups
  const char* caption;
};

// Each rectangle is left, top, width, height. Panel1 spans x 256 to 625 and y 520 to 609, so
// BitBtn1 at 528, 528 lies inside that area, yet its numbers count from the window because it has
// no parent control. DistPop at 8, 16 counts from Panel1 and so stands at 264, 536 in the window.
const std::vector<Placement> kShared = {
    {"StaticText1",
     ControlKind::StaticText,
     {45, 10, 643, 31},
     "Simulation: Perceived Distribution of Ingroups and Ourgroups"},
    {"GraphPop", ControlKind::PaintBox, {35, 82, 200, 200}, ""},
    {"GraphPerception", ControlKind::PaintBox, {255, 82, 420, 200}, ""},
    {"GraphProcess", ControlKind::PaintBox, {35, 302, 640, 200}, ""},
    {"Memo1", ControlKind::Memo, {39, 520, 210, 89}, ""},
    {"Panel1", ControlKind::Panel, {256, 520, 369, 89}, ""},
    {"DistPop", ControlKind::RadioGroup, {8, 16, 120, 50}, "DistPop"},
    {"OutRate", ControlKind::RadioGroup, {136, 16, 120, 50}, "Outgroup Rate"},
    {"BitBtn1", ControlKind::Button, {528, 528, 75, 25}, "Start"},
    {"BitBtn2", ControlKind::Button, {528, 560, 75, 24}, "End"},
};

// The layout is held as a function and called at each use. A control that both programs have but
// place or caption differently, such as Label1 or Edit1, belongs in the own list, not in kShared.
struct ProgramCase {
  const char* name;
  const WindowLayout& (*layout)();
  Rect outer;
  std::vector<Placement> own;
};

// GoogleTest finds this by argument lookup and prints the program's name in messages in place of
// the raw bytes of the struct.
void PrintTo(const ProgramCase& c, std::ostream* out) {
  *out << c.name;
}

class PerceptionLayout : public ::testing::TestWithParam<ProgramCase> {
 protected:
  const WindowLayout& layout() const { return GetParam().layout(); }
  const ControlLayout& control(std::string_view name) const {
    const ControlLayout* found = layout().find(name);
    if (found == nullptr) {
      ADD_FAILURE() << "no control " << name;
      static const ControlLayout none;
      return none;
    }
    return *found;
  }
};

TEST_P(PerceptionLayout, EveryControlStandsWhereTheLayoutPutsItWithItsCaption) {
  std::vector<Placement> placements = kShared;
  placements.insert(placements.end(), GetParam().own.begin(), GetParam().own.end());
  // The loop below looks up only the names it expects, so this count is what catches an additional
  // control: 10 + 5 = 15 for Tamsel2 and 10 + 3 = 13 for Tamsel1.
  EXPECT_EQ(layout().controls.size(), placements.size());
  for (const Placement& p : placements) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(control(p.name).kind, p.kind);
    EXPECT_EQ(control(p.name).rect, p.rect);
    EXPECT_EQ(control(p.name).caption, p.caption);
  }
  EXPECT_EQ(control("DistPop").parent, "Panel1");
  EXPECT_EQ(control("OutRate").parent, "Panel1");
  EXPECT_EQ(control("BitBtn1").parent, "") << "the buttons lie over the panel";
}

TEST_P(PerceptionLayout, WindowTitlePlaceDefaultButtonAndFocus) {
  EXPECT_EQ(layout().name, "Form1");
  EXPECT_EQ(layout().title, "Ingroups/Outgroups");
  EXPECT_EQ(layout().outer, GetParam().outer);
  EXPECT_EQ(layout().colour, clBtnFace);
  EXPECT_EQ(layout().defaultButton, "BitBtn2");
  EXPECT_EQ(layout().initialFocus, "BitBtn1");
  EXPECT_TRUE(layout().timers.empty());
}

TEST_P(PerceptionLayout, RadioGroupsWithTheirItemsAndWhatTheyStandFor) {
  const ControlLayout& dist = control("DistPop");
  // Stops the test here if the count is wrong, since the lines below index the items directly.
  ASSERT_EQ(dist.items.size(), 3u);
  EXPECT_EQ(dist.items[0], "bell");
  EXPECT_EQ(dist.items[1], "skew");
  EXPECT_EQ(dist.items[2], "bimodal");
  EXPECT_EQ(dist.columns, 1);
  EXPECT_EQ(dist.selected, 0);
  // A radio item's index is also the index into this table, so items and table must be reordered
  // together: item 2, "bimodal", has to meet Bimodal at place 2.
  EXPECT_EQ(kDistPopDistributions[0], PopulationDistribution::Bell);
  EXPECT_EQ(kDistPopDistributions[1], PopulationDistribution::Skew);
  EXPECT_EQ(kDistPopDistributions[2], PopulationDistribution::Bimodal);
  const ControlLayout& rate = control("OutRate");
  ASSERT_EQ(rate.items.size(), 4u);
  EXPECT_EQ(rate.items[0], " 5%");
  EXPECT_EQ(rate.items[1], "10%");
  EXPECT_EQ(rate.items[2], "20%");
  EXPECT_EQ(rate.items[3], "40%");
  EXPECT_EQ(rate.columns, 2) << "\" 5%\" and \"10%\" in the first column";
  EXPECT_EQ(rate.selected, 1);
  // The outer parentheses keep the commas of the type and its values from being read as separate
  // macro arguments. The selected item 1, "10%", thus stands for 0.1.
  EXPECT_EQ(kOutRateShares, (std::array<double, 4>{0.05, 0.1, 0.2, 0.4}));
}

TEST_P(PerceptionLayout, FontsColoursAndPictures) {
  // The first two faces differ by a single letter: DistPop has the one with the P, OutRate the one
  // without.
  const FontSpec gothicP{"ＭＳ Ｐゴシック", 13, true, false, clNavy};
  const FontSpec gothic{"ＭＳ ゴシック", 13, true, false, clNavy};
  const FontSpec buttons{"ＭＳ ゴシック", 13, true, false, clBlack};
  EXPECT_EQ(control("StaticText1").font, (FontSpec{"Arial Black", 19, false, false, clNavy}));
  EXPECT_EQ(control("StaticText2").font, (FontSpec{"Arial Black", 13, false, true, clNavy}));
  EXPECT_EQ(control("DistPop").font, gothicP);
  EXPECT_EQ(control("OutRate").font, gothic);
  EXPECT_EQ(control("BitBtn1").font, buttons);
  EXPECT_EQ(control("BitBtn2").font, buttons);
  EXPECT_EQ(control("Label1").font, gothicP);
  EXPECT_EQ(control("Edit1").font, kWindowDefaultFont);
  EXPECT_EQ(control("StaticText1").background, clInfoBk);
  EXPECT_EQ(control("StaticText2").background, clInfoBk);
  EXPECT_EQ(control("Panel1").background, clScrollBar);
  EXPECT_EQ(control("Panel1").bevel, Bevel::Raised);
  EXPECT_EQ(control("DistPop").background, clScrollBar);
  EXPECT_EQ(control("OutRate").background, clBtnFace);
  EXPECT_EQ(control("Label1").background, clYellow);
  EXPECT_EQ(control("Label1").alignment, Alignment::Centre);
  EXPECT_EQ(control("BitBtn1").picture, ButtonPicture::CheckMark);
  EXPECT_EQ(control("BitBtn2").picture, ButtonPicture::OpenDoor);
}

TEST_P(PerceptionLayout, TabOrderAsLaidOut) {
  // Orders count among controls with the same parent, which is why 0 and 1 occur twice: OutRate
  // and DistPop are numbered within Panel1, and their turn comes at the panel's place, 2.
  const std::pair<const char*, int> orders[] = {
      {"BitBtn1", 0}, {"BitBtn2", 1}, {"Panel1", 2},      {"Edit1", 3},       {"Memo1", 4},
      {"OutRate", 0}, {"DistPop", 1}, {"StaticText1", 5}, {"StaticText2", 6},
  };
  for (const auto& [name, order] : orders)
    EXPECT_EQ(control(name).tabOrder, order) << name;
  // Asks the layout directly, because control() would record a failure for Tamsel1, which has no
  // Edit2.
  if (const ControlLayout* edit2 = layout().find("Edit2")) {
    EXPECT_EQ(edit2->tabOrder, 7);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, PerceptionLayout,
    ::testing::Values(
        ProgramCase{"Tamsel2",
                    Tamsel2Layout,
                    {177, 74, 733, 658},
                    {{"StaticText2", ControlKind::StaticText, {576, 48, 71, 24}, "Tamsel2"},
                     {"Label2", ControlKind::Label, {640, 520, 25, 13}, "Run"},
                     {"Edit2", ControlKind::Edit, {640, 536, 40, 20}, ""},
                     {"Label1", ControlKind::Label, {640, 568, 42, 13}, "Period"},
                     {"Edit1", ControlKind::Edit, {640, 584, 40, 20}, ""}}},
        ProgramCase{"Tamsel1",
                    Tamsel1Layout,
                    {176, 36, 733, 658},
                    {{"StaticText2", ControlKind::StaticText, {576, 48, 100, 24}, "demo version"},
                     {"Label1", ControlKind::Label, {640, 528, 42, 13}, "Period"},
                     {"Edit1", ControlKind::Edit, {640, 544, 40, 20}, ""}}}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.name); });

// A plain test without a parameter, as it sets both layouts side by side. The two positive checks
// show that the names are right, so that the null results for Tamsel1 mean something.
TEST(PerceptionLayout, Tamsel1HasNoRunCounter) {
  EXPECT_NE(Tamsel2Layout().find("Edit2"), nullptr);
  EXPECT_NE(Tamsel2Layout().find("Label2"), nullptr);
  EXPECT_EQ(Tamsel1Layout().find("Edit2"), nullptr);
  EXPECT_EQ(Tamsel1Layout().find("Label2"), nullptr);
}

}  // namespace
}  // namespace ct::perception
