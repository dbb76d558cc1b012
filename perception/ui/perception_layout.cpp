/*
 * Describes the two perception windows as compile-time tables: each control with its place, font
 * and tab order, and the settings that the radio groups stand for. Both windows share eleven
 * controls, to which Controls adds a program's own subtitle and counters; Window then joins the
 * resulting array with the frame, the focus and the settings. Other code reaches the finished
 * layouts through the two functions at the end. Controls refer to each other by name, as text, so
 * a renamed control must be renamed wherever it is mentioned.
 */
#include "perception/ui/perception_layout.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

#include "common/settings_schema.h"
#include "common/ui/font_faces.h"
#include "perception/model/tamsel_schema.h"

namespace ct::perception {

namespace {

using enum ControlKind;

// Labels and DistPop; OutRate and the buttons.
constexpr FontSpec kGothicPBold{kMsPGothic, 13, true, false, clNavy};
constexpr FontSpec kGothicBold{kMsGothic, 13, true, false, clNavy};
constexpr FontSpec kButtonFont{kMsGothic, 13, true, false, clBlack};
constexpr FontSpec kTitleFont{"Arial Black", 19, false, false, clNavy};
constexpr FontSpec kSubtitleFont{"Arial Black", 13, false, true, clNavy};

// The items are the settings' names in order; the one selected at start, the standard value.
constexpr std::array kDistPopItems = CaptionsOf(kDistributionNames);
constexpr std::array kOutRateItems = CaptionsOf(kOutgroupRateNames);
// Both indexes go straight into the `selected` fields of the radio groups below, so a standard
// value absent from its name table stops the build here.
static_assert(kDistributionSetting.StandardIndex() >= 0 &&
                  kOutgroupRateSetting.StandardIndex() >= 0,
              "each radio group's standard value is one of its items");

// Rectangles are left, top, width, height. Tab orders are numbered separately for each parent: in
// the window itself Start is 0, End 1, the panel 2, the period counter 3, the log 4, this title 5,
// the subtitle 6 and the run counter 7, while the panel's radio groups have 0 and 1 of their own.
constexpr ControlLayout kTitle{
    .kind = StaticText,
    .name = "StaticText1",
    .rect = {45, 10, 643, 31},
    .caption = "Simulation: Perceived Distribution of Ingroups and Ourgroups",
    .font = kTitleFont,
    .background = clInfoBk,
    .tabOrder = 5};
// Width and height of the three paint boxes repeat the figures of ChartSizes, which is not used
// here, so a new chart size has to be entered in both places.
constexpr ControlLayout kGraphPop{
    .kind = PaintBox, .name = "GraphPop", .rect = {35, 82, 200, 200}, .chart = "population"};
constexpr ControlLayout kGraphPerception{.kind = PaintBox,
                                         .name = "GraphPerception",
                                         .rect = {255, 82, 420, 200},
                                         .chart = "perception"};
constexpr ControlLayout kGraphProcess{
    .kind = PaintBox, .name = "GraphProcess", .rect = {35, 302, 640, 200}, .chart = "process"};
constexpr ControlLayout kMemo{
    .kind = Memo, .name = "Memo1", .rect = {39, 520, 210, 89}, .tabOrder = 4};
constexpr ControlLayout kPanel{.kind = Panel,
                               .name = "Panel1",
                               .rect = {256, 520, 369, 89},
                               .background = clScrollBar,
                               .bevel = Bevel::Raised,
                               .tabOrder = 2};
// The position counts from the panel's corner, not the window's: 8, 16 in a panel at 256, 520 is
// 264, 536 in the window.
constexpr ControlLayout kDistPop{.kind = RadioGroup,
                                 .name = "DistPop",
                                 .rect = {8, 16, 120, 50},
                                 .parent = "Panel1",
                                 .caption = "DistPop",
                                 .items = kDistPopItems,
                                 .columns = 1,
                                 .selected = kDistributionSetting.StandardIndex(),
                                 .font = kGothicPBold,
                                 .background = clScrollBar,
                                 .tabOrder = 1};
// Stands to the right of DistPop but comes before it in the tab order.
constexpr ControlLayout kOutRate{.kind = RadioGroup,
                                 .name = "OutRate",
                                 .rect = {136, 16, 120, 50},
                                 .parent = "Panel1",
                                 .caption = "Outgroup Rate",
                                 .items = kOutRateItems,
                                 .columns = 2,
                                 .selected = kOutgroupRateSetting.StandardIndex(),
                                 .font = kGothicBold,
                                 .background = clBtnFace,
                                 .tabOrder = 0};
// The buttons belong to the window and lie over the panel's right part.
constexpr ControlLayout kStart{.kind = Button,
                               .name = "BitBtn1",
                               .rect = {528, 528, 75, 25},
                               .caption = "Start",
                               .font = kButtonFont,
                               .picture = ButtonPicture::CheckMark,
                               .tabOrder = 0};
constexpr ControlLayout kEnd{.kind = Button,
                             .name = "BitBtn2",
                             .rect = {528, 560, 75, 24},
                             .caption = "End",
                             .font = kButtonFont,
                             .picture = ButtonPicture::OpenDoor,
                             .tabOrder = 1};

// A counter's label sets no tab order, unlike the edit field that it names.
constexpr ControlLayout CounterLabel(std::string_view name, std::string_view caption, Rect rect) {
  return {.kind = Label,
          .name = name,
          .rect = rect,
          .caption = caption,
          .font = kGothicPBold,
          .background = clYellow,
          .alignment = Alignment::Centre};
}

// Name, position and tab order are fixed, so a window can hold one subtitle; the width is passed
// in because it has to suit the caption.
constexpr ControlLayout Subtitle(std::string_view caption, int width) {
  return {.kind = StaticText,
          .name = "StaticText2",
          .rect = {576, 48, width, 24},
          .caption = caption,
          .font = kSubtitleFont,
          .background = clInfoBk,
          .tabOrder = 6};
}

constexpr ControlLayout Counter(std::string_view name, Rect rect, int tabOrder) {
  return {.kind = Edit, .name = name, .rect = rect, .tabOrder = tabOrder};
}

// Must equal the number of shared entries listed in Controls. If a twelfth were added there
// without raising it, the array would still have room, but the first counter label would be copied
// over the new entry.
constexpr std::size_t kSharedControls = 11;

// The window's controls in the order they are made: the title and the program's subtitle,
// the charts, the log, the panel with the radio groups, the buttons, and the program's
// counters with their labels.
template <std::size_t N>
constexpr std::array<ControlLayout, kSharedControls + N> Controls(
    const ControlLayout& subtitle, const std::array<ControlLayout, N>& counters) {
  // The panel comes before the two radio groups that name it as parent, and before the buttons
  // that cover part of it, since in Qt a sibling made later lies on top.
  std::array<ControlLayout, kSharedControls + N> all{
      kTitle, subtitle, kGraphPop, kGraphPerception, kGraphProcess, kMemo,
      kPanel, kDistPop, kOutRate,  kStart,           kEnd};
  std::copy(counters.begin(), counters.end(), all.begin() + kSharedControls);
  return all;
}

// Eleven shared controls and four of its own make 15; Tamsel1, which has no run counter, gets 13.
// Each label is placed 16 px above its field.
constexpr auto kTamsel2Controls = Controls(
    Subtitle("Tamsel2", 71), std::array{CounterLabel("Label2", "Run", {640, 520, 25, 13}),
                                        Counter("Edit2", {640, 536, 40, 20}, 7),
                                        CounterLabel("Label1", "Period", {640, 568, 42, 13}),
                                        Counter("Edit1", {640, 584, 40, 20}, 3)});

constexpr auto kTamsel1Controls = Controls(
    Subtitle("demo version", 100), std::array{CounterLabel("Label1", "Period", {640, 528, 42, 13}),
                                              Counter("Edit1", {640, 544, 40, 20}, 3)});

// What the radio groups stand for, in the settings' own names.
constexpr std::array kOutRateNames = NamesOf(kOutgroupRateNames);
constexpr std::array kDistPopNames = NamesOf(kDistributionNames);
// Each entry ties a radio group to a settings field and to the names its items stand for, which
// are kept apart from the captions shown. The order of the entries is checked below.
constexpr std::array kSettings{
    RadioSetting{"OutRate", kOutgroupRateSetting.field, kOutRateNames},
    RadioSetting{"DistPop", kDistributionSetting.field, kDistPopNames},
};
static_assert(
    [] {
      // Walks the schema once and moves on whenever a row's field is the next one expected, so
      // other rows may lie in between. If the two entries were swapped, DistPop would match only
      // at the later row, no row would be left for OutRate, and `next` would stop at 1 instead of
      // 2.
      std::size_t next = 0;
      ForEachField(kTamselSchema, [&next](const auto& row) {
        // The size test comes first, so nothing is read past the end once all entries are matched.
        if (next < kSettings.size() && row.table->field == kSettings[next].field) ++next;
      });
      return next == kSettings.size();
    }(),
    "the radio groups stand for rows of the model's schema, in its order");

// The layout holds only a view of the controls, which lets arrays of 15 and 13 share one type; the
// array passed in must therefore outlive it, as the constants above do.
constexpr WindowLayout Window(std::string_view program, Rect outer,
                              std::span<const ControlLayout> controls) {
  return {.program = program,
          .name = "Form1",
          .title = "Ingroups/Outgroups",
          .outer = outer,
          .colour = clBtnFace,
          .defaultButton = "BitBtn2",
          .initialFocus = "BitBtn1",
          .controls = controls,
          .settings = kSettings};
}

// Both windows have the outer size that PerceptionCharts starts with for its clearing rectangle,
// 733 x 658; only the position on the screen differs.
constexpr WindowLayout kTamsel2 = Window("tamsel2", {177, 74, 733, 658}, kTamsel2Controls);
constexpr WindowLayout kTamsel1 = Window("tamsel1", {176, 36, 733, 658}, kTamsel1Controls);

}  // namespace

// The reference is to a constant that lives as long as the program, so callers may keep it.
const WindowLayout& Tamsel2Layout() {
  return kTamsel2;
}

const WindowLayout& Tamsel1Layout() {
  return kTamsel1;
}

}  // namespace ct::perception
