/*
 * Describes Clarvel's window in tables built at compile time and hands them out as one constant.
 * The radio groups take their items, their selection at start and the names of their values from
 * the model's setting tables, so a named value changed there reaches the window without an edit
 * here. Controls, timers and radio settings are gathered in one layout, which the run control
 * passes to its base class. That class then reads, enables and redraws controls by the name
 * strings given here, so a control renamed here must be renamed there too. Static assertions stop
 * the build when the radio groups and the model's settings drift apart.
 */
#include "organisation/ui/clarvel_layout.h"

#include <cstddef>
#include <string_view>

#include "common/settings_schema.h"
#include "common/ui/font_faces.h"
#include "organisation/model/clarvel_schema.h"

namespace ct::organisation {

namespace {

using enum ControlKind;

// F1 and F2 differ only in typeface, F2 and F3 only in colour; kGoFont is F1 in the system's
// window text colour.
constexpr FontSpec F1{kMsPGothic, 13, true, false, clNavy};
constexpr FontSpec F2{kMsGothic, 13, true, false, clNavy};
constexpr FontSpec F3{kMsGothic, 13, true, false, clBlack};
constexpr FontSpec kGoFont{kMsPGothic, 13, true, false, clWindowText};
constexpr FontSpec kTitleFont{"Arial Black", 19, false, false, clNavy};
constexpr FontSpec kSubtitleFont{"Arial Black", 13, false, true, clNavy};

// The items are the settings' names in order; the one selected at start, the standard value.
constexpr std::array kOrgFormItems = CaptionsOf(kShapeNames);
// An item's index also picks the bias in kDiscriminationBiases. Both arrays come from kBiasNames,
// so they stay in step: item 1 reads "5%" and stands for 4.58 points.
constexpr std::array kDiscriminationItems = CaptionsOf(kBiasNames);
// The run control casts the selected index to an unsigned type and looks up an array with it, so a
// negative index would read far outside. The standard bias is the second row of its table, which
// gives index 1.
static_assert(kShapeSetting.StandardIndex() >= 0 && kBiasSetting.StandardIndex() >= 0,
              "each radio group's standard value is one of its items");

// Rectangles are left, top, width and height. A control with a parent is placed from that parent's
// corner: OrgForm at 8, 8 in Panel1, itself at 56, 360, appears near 64, 368 in the window. Tab
// order is likewise counted separately inside the panel, which is why Discrimination and BitBtn1
// can both have 0. The speed pause is reckoned as 100 less the position of ScrollBar1, so the
// bar's range and that sum must change together.
constexpr std::array kControls{
    ControlLayout{.kind = PaintBox, .name = "OrgMap", .rect = {59, 82, 250, 200}, .chart = "shape"},
    ControlLayout{
        .kind = PaintBox, .name = "ScoreMap", .rect = {336, 298, 250, 200}, .chart = "scores"},
    ControlLayout{
        .kind = PaintBox, .name = "MFMap", .rect = {336, 82, 250, 200}, .chart = "shares"},
    ControlLayout{.kind = Label,
                  .name = "Label1",
                  .rect = {216, 296, 42, 13},
                  .caption = "Period",
                  .font = F1,
                  .background = clCaptionText},
    ControlLayout{.kind = Label,
                  .name = "Label2",
                  .rect = {192, 320, 69, 13},
                  .caption = "N perlaced",
                  .font = F1,
                  .background = clCaptionText},
    ControlLayout{.kind = Panel,
                  .name = "Panel1",
                  .rect = {56, 360, 257, 145},
                  .background = clScrollBar,
                  .bevel = Bevel::RaisedOuterAndInner,
                  .tabOrder = 2},
    ControlLayout{.kind = RadioGroup,
                  .name = "OrgForm",
                  .rect = {8, 8, 120, 50},
                  .parent = "Panel1",
                  .caption = "OrgForm",
                  .items = kOrgFormItems,
                  .columns = 1,
                  .selected = kShapeSetting.StandardIndex(),
                  .font = F1,
                  .background = clScrollBar,
                  .tabOrder = 1},
    ControlLayout{.kind = RadioGroup,
                  .name = "Discrimination",
                  .rect = {8, 64, 120, 50},
                  .parent = "Panel1",
                  .caption = "Discrimination",
                  .items = kDiscriminationItems,
                  .columns = 2,
                  .selected = kBiasSetting.StandardIndex(),
                  .font = F2,
                  .background = clBtnFace,
                  .tabOrder = 0},
    // The buttons, the status field, the speed label and the scroll bar lie over the
    // panel's area.
    ControlLayout{.kind = Button,
                  .name = "BitBtn1",
                  .rect = {200, 400, 75, 23},
                  .caption = "Start",
                  .font = F3,
                  .picture = ButtonPicture::CheckMark,
                  .tabOrder = 0},
    ControlLayout{.kind = Button,
                  .name = "StopButton",
                  .rect = {200, 424, 41, 23},
                  .caption = "Stop",
                  .font = F1,
                  .tabOrder = 7},
    ControlLayout{.kind = Button,
                  .name = "GoButton",
                  .rect = {248, 424, 25, 23},
                  .caption = "Go",
                  .font = kGoFont,
                  .tabOrder = 10},
    ControlLayout{.kind = Button,
                  .name = "BitBtn2",
                  .rect = {200, 448, 75, 23},
                  .caption = "End",
                  .font = F3,
                  .picture = ButtonPicture::OpenDoor,
                  .tabOrder = 1},
    ControlLayout{
        .kind = Edit, .name = "Edit3", .rect = {192, 376, 89, 21}, .font = F1, .tabOrder = 11},
    ControlLayout{.kind = Memo, .name = "Memo1", .rect = {56, 288, 129, 65}, .tabOrder = 4},
    ControlLayout{.kind = Edit, .name = "Edit1", .rect = {272, 296, 40, 20}, .tabOrder = 3},
    ControlLayout{.kind = Edit, .name = "Edit2", .rect = {272, 320, 41, 20}, .tabOrder = 9},
    ControlLayout{.kind = ScrollBar,
                  .name = "ScrollBar1",
                  .rect = {176, 480, 121, 16},
                  .scroll = {0, 100, 50, 1, 25},
                  .tabOrder = 8},
    ControlLayout{.kind = StaticText,
                  .name = "StaticText3",
                  .rect = {96, 480, 72, 16},
                  .caption = "Adjust Speed",
                  .background = clGradientActiveCaption,
                  .bevel = Bevel::Raised},
    ControlLayout{.kind = StaticText,
                  .name = "StaticText1",
                  .rect = {29, 10, 554, 31},
                  .caption = "Simulation: Male-female differences in Organizations",
                  .font = kTitleFont,
                  .background = clInfoBk},
    ControlLayout{.kind = StaticText,
                  .name = "StaticText2",
                  .rect = {480, 48, 100, 24},
                  .caption = "demo version",
                  .font = kSubtitleFont,
                  .background = clInfoBk},
};

// What the radio groups stand for, in the settings' own names.
constexpr std::array kOrgFormNames = NamesOf(kShapeNames);
// Names, unlike captions, are the spellings the tools use: the item shown as "Pyramid" has the
// name "pyramid".
constexpr std::array kDiscriminationNames = NamesOf(kBiasNames);
// Ties each radio group's control name to the field its setting has in the schema. The order of
// the rows matters to the check below.
constexpr std::array kSettings{
    RadioSetting{"OrgForm", kShapeSetting.field, kOrgFormNames},
    RadioSetting{"Discrimination", kBiasSetting.field, kDiscriminationNames},
};
// Walks the schema once, moving on to the next radio setting at each match and passing over rows
// that have no radio group. Were bias listed before shape, only shape would be matched, next would
// end at 1 instead of 2, and the build would stop.
static_assert(
    [] {
      std::size_t next = 0;
      ForEachField(kClarvelSchema, [&next](const auto& row) {
        // The bound is tested first because rows may still follow once both settings are matched,
        // when kSettings[next] would lie past the end.
        if (next < kSettings.size() && row.table->field == kSettings[next].field) ++next;
      });
      return next == kSettings.size();
    }(),
    "the radio groups stand for rows of the model's schema, in its order");

// Enabled in the layout; the window switches it off and to 50 ms as soon as it exists.
constexpr std::array kTimers{TimerLayout{"Timer1", 100, true}};

// The default button is End, while the focus starts on Start. Both are given by control name and
// must match entries of kControls.
constexpr WindowLayout kLayout{.program = "clarvel",
                               .name = "Form1",
                               .title = "Clarvel",
                               .outer = {167, 112, 642, 559},
                               .colour = clBtnFace,
                               .defaultButton = "BitBtn2",
                               .initialFocus = "BitBtn1",  // first in tab order
                               .controls = kControls,
                               .timers = kTimers,
                               .settings = kSettings};

}  // namespace

// The layout is a constant with static storage, so the reference stays valid for the whole run and
// callers may keep it.
const WindowLayout& ClarvelLayout() {
  return kLayout;
}

}  // namespace ct::organisation
