// A window built from its layout data, for each of the three programs: every control of
// the layout made as a widget of its kind, with its name, place, parent, caption, items,
// font, colours and frame, the window's title, place and size, the tab order, the default
// button and the focus at start. The layout data themselves are checked in the core's
// tests; this checks that the desktop shows exactly what they say.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "common/ui/font_faces.h"
#include "common/ui/window_event.h"
#include "common/ui/window_layout.h"
#include "desktop/common/desktop_window.h"
#include "desktop/common/paint_box.h"
#include "desktop/common/window_controls.h"
#include "organisation/ui/clarvel_layout.h"
#include "perception/ui/perception_layout.h"

namespace ct {

// Found by GoogleTest beside the type.
static void PrintTo(const WindowEvent& event, std::ostream* out) {
  // Indexed by the kind's numeric value, so the words must keep the order of the enumerators, and
  // a new kind needs a word here.
  static constexpr const char* kKinds[] = {"click", "enter", "tick"};
  *out << kKinds[static_cast<int>(event.kind)] << ' ' << event.source;
}

}  // namespace ct

namespace {

using namespace ct;

// A string_view need not end in a zero byte, so the length is passed along with the pointer.
QString qtString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The window alone; what it hands its run control is noted.
class LaidOutWindow final : public DesktopWindow {
 public:
  explicit LaidOutWindow(const WindowLayout& layout) : DesktopWindow(layout) {}

  // Events in the order they arrived; the tests compare the whole list, so an extra event fails as
  // well as a missing one.
  std::vector<WindowEvent> forwarded;

 protected:
  void forward(const WindowEvent& event) override { forwarded.push_back(event); }
  // There is no run control here to tell of a new size or chart scale, so both notices end here.
  void outerSizeChanged(QSize) override {}
  void chartScaleChanged(int) override {}
};

// One program's layout and the order in which Tab should visit its controls. The chain's first
// name is where the focus is put before the first Tab. The layout is given as a function, so it is
// fetched when a test runs and not when the cases are listed.
struct LayoutCase {
  const char* name;
  const WindowLayout& (*layout)();
  std::vector<const char*> tabChain;  // radio groups by their selected item
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
  *out << c.name;
}

class LayoutRendering : public ::testing::TestWithParam<LayoutCase> {
 protected:
  const WindowLayout& layout() const { return GetParam().layout(); }
};

// Tells whether a widget has the class that stands for the layout's kind. Labels and static texts
// are both QLabels, so this check cannot tell them apart.
bool IsOfKind(QWidget* widget, ControlKind kind) {
  switch (kind) {
    case ControlKind::PaintBox:
      return qobject_cast<PaintBox*>(widget) != nullptr;
    case ControlKind::Label:
    case ControlKind::StaticText:
      return qobject_cast<QLabel*>(widget) != nullptr;
    case ControlKind::Panel:
      // The exact class is compared because QLabel and QPlainTextEdit also derive from QFrame, and
      // a cast would accept them as panels.
      return widget->metaObject() == &QFrame::staticMetaObject;
    case ControlKind::RadioGroup:
      return qobject_cast<RadioGroup*>(widget) != nullptr;
    case ControlKind::Button:
      return qobject_cast<QPushButton*>(widget) != nullptr;
    case ControlKind::Edit:
      return qobject_cast<QLineEdit*>(widget) != nullptr;
    case ControlKind::Memo:
      return qobject_cast<QPlainTextEdit*>(widget) != nullptr;
    case ControlKind::ScrollBar:
      return qobject_cast<QScrollBar*>(widget) != nullptr;
  }
  return false;
}

void ExpectFont(QWidget* widget, const FontSpec& font) {
  // QFontInfo tells which font was really found, while widget->font() only tells what was asked
  // for. Family and size are checked on the former, weight and slant on the latter.
  const QFontInfo resolved(widget->font());
  EXPECT_EQ(resolved.family().toStdString(), InstalledFamily(font.face));
  EXPECT_EQ(resolved.pixelSize(), font.pixelHeight);
  const auto black = StandInFor(font.face);
  EXPECT_EQ(widget->font().weight() >= QFont::Bold, font.bold || (black && black->heaviest));
  EXPECT_EQ(widget->font().italic(), font.italic);
  // rgb() gives an opaque value whatever the colour's alpha, so the layout's colour must be opaque
  // to match. Both text roles are checked since labels draw with WindowText and buttons with
  // ButtonText.
  EXPECT_EQ(widget->palette().color(QPalette::WindowText).rgb(), font.colour);
  EXPECT_EQ(widget->palette().color(QPalette::ButtonText).rgb(), font.colour);
}

TEST_P(LayoutRendering, EveryControlStandsAsLaidOut) {
  LaidOutWindow window(layout());
  window.show();  // a radio group lays out its items when it gets its size
  for (const ControlLayout& control : layout().controls) {
    SCOPED_TRACE(std::string(control.name));
    // The search goes through all levels, so controls inside panels are found too. The window's
    // own lookup by name must then give the same widget.
    QWidget* widget = window.findChild<QWidget*>(qtString(control.name));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(window.control(control.name), widget);
    EXPECT_TRUE(IsOfKind(widget, control.kind));
    // A widget's geometry is relative to its parent, as the layout's rectangle is, so no panel
    // offsets are added.
    EXPECT_EQ(widget->geometry(),
              QRect(control.rect.left, control.rect.top, control.rect.width, control.rect.height));
    const std::string parent = widget->parentWidget()->objectName().toStdString();
    // An empty parent in the layout means the window itself, which carries the layout's name as
    // its object name.
    EXPECT_EQ(parent, control.parent.empty() ? layout().name : control.parent);
    if (control.background) {
      EXPECT_EQ(widget->palette().color(QPalette::Window).rgb(), *control.background);
      // A child widget does not paint its palette's background unless this is on, so the right
      // colour alone would not show.
      EXPECT_TRUE(widget->autoFillBackground());
    }
    // A memo is a QFrame too, through QPlainTextEdit, but its frame is not judged by the layout's
    // bevel. For the others a double bevel is 2 px wide and any other bevel 1 px.
    if (auto* frame = qobject_cast<QFrame*>(widget); frame && control.kind != ControlKind::Memo) {
      const int lineWidth = control.bevel == Bevel::RaisedOuterAndInner ? 2 : 1;
      EXPECT_EQ(frame->frameShape() != QFrame::NoFrame, control.bevel != Bevel::None);
      if (control.bevel != Bevel::None) {
        EXPECT_EQ(frame->lineWidth(), lineWidth);
      }
    }
    switch (control.kind) {
      case ControlKind::Label:
      case ControlKind::StaticText: {
        auto* label = qobject_cast<QLabel*>(widget);
        EXPECT_EQ(label->text(), qtString(control.caption));
        // The mask drops the vertical part of the alignment. Anything but Centre is expected at
        // the left.
        EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask,
                  control.alignment == Alignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft);
        ExpectFont(widget, control.font);
        break;
      }
      case ControlKind::Button: {
        auto* button = qobject_cast<QPushButton*>(widget);
        EXPECT_EQ(button->text(), qtString(control.caption));
        // Compares two truths: the icon is missing exactly when the layout names no picture.
        EXPECT_EQ(button->icon().isNull(), control.picture == ButtonPicture::None);
        EXPECT_EQ(button->isDefault(), control.name == layout().defaultButton);
        ExpectFont(widget, control.font);
        break;
      }
      case ControlKind::RadioGroup: {
        auto* group = qobject_cast<RadioGroup*>(widget);
        EXPECT_EQ(group->title(), qtString(control.caption));
        EXPECT_EQ(group->itemIndex(), control.selected);
        // Division rounded up, so three items in two columns give (3 + 2 - 1) / 2 = 2 rows. The
        // column count must be at least 1.
        const int rows =
            static_cast<int>((control.items.size() + control.columns - 1) / control.columns);
        for (std::size_t i = 0; i < control.items.size(); ++i) {
          auto* item = qobject_cast<QRadioButton*>(group->itemButton(static_cast<int>(i)));
          ASSERT_NE(item, nullptr);
          EXPECT_EQ(item->text(), qtString(control.items[i]));
          // Items fill the columns from top to bottom.
          const int column = static_cast<int>(i) / rows;
          // An item must share its x with the top item of its column. With 2 rows, item 3 is in
          // column 3 / 2 = 1, whose top item is 1 * 2 = 2, and that one must stand to the right of
          // item 0.
          EXPECT_EQ(item->x(), group->itemButton(column * rows)->x());
          if (column > 0) {
            EXPECT_GT(item->x(), group->itemButton((column - 1) * rows)->x());
          }
        }
        ExpectFont(widget, control.font);
        break;
      }
      case ControlKind::Edit:
      case ControlKind::Memo:
        // A layout that leaves the font at the default constant expects the window's font
        // unchanged, so ExpectFont is used only for a font of its own.
        if (control.font != kWindowDefaultFont) {
          ExpectFont(widget, control.font);
        } else {
          EXPECT_EQ(widget->font(), window.font()) << "the window's default font";
        }
        break;
      case ControlKind::ScrollBar: {
        auto* bar = qobject_cast<QScrollBar*>(widget);
        EXPECT_EQ(bar->minimum(), control.scroll.minimum);
        EXPECT_EQ(bar->maximum(), control.scroll.maximum);
        EXPECT_EQ(bar->value(), control.scroll.position);
        EXPECT_EQ(bar->singleStep(), control.scroll.smallStep);
        EXPECT_EQ(bar->pageStep(), control.scroll.largeStep);
        break;
      }
      // Nothing beyond the checks shared by every kind above.
      case ControlKind::PaintBox:
      case ControlKind::Panel:
        break;
    }
  }
}

TEST_P(LayoutRendering, WindowTitlePlaceAndOuterSize) {
  // The window is not shown here, so title, place and size must already be right once it is built.
  LaidOutWindow window(layout());
  EXPECT_EQ(window.objectName(), qtString(layout().name));
  EXPECT_EQ(window.windowTitle(), qtString(layout().title));
  // For a top-level window pos() counts from the corner of the frame, which fits the layout's
  // outer rectangle.
  EXPECT_EQ(window.pos(), QPoint(layout().outer.left, layout().outer.top));
  EXPECT_EQ(window.outerSize(), QSize(layout().outer.width, layout().outer.height));
  EXPECT_EQ(window.palette().color(QPalette::Window).rgb(), layout().colour);
  const QFontInfo font(window.font());
  EXPECT_EQ(font.family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(font.pixelSize(), kDefaultFontPixels);
}

TEST_P(LayoutRendering, TabMovesThroughTheControlsInTheirTabOrder) {
  LaidOutWindow window(layout());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const std::vector<const char*>& chain = GetParam().tabChain;
  QWidget* first = window.control(chain.front());
  // A radio group's name in the chain stands for its selected item, because that button takes the
  // focus. The group therefore needs a selected item.
  if (auto* group = qobject_cast<RadioGroup*>(first)) first = group->itemButton(group->itemIndex());
  first->setFocus();
  for (std::size_t i = 1; i < chain.size(); ++i) {
    QWidget* expected = window.control(chain[i]);
    if (auto* group = qobject_cast<RadioGroup*>(expected))
      expected = group->itemButton(group->itemIndex());
    // The key goes to whichever widget has the focus now, so each step starts where the last one
    // ended and one wrong stop can upset those after it. The step from the last control back to
    // the first is not tried.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), expected) << "after " << chain[i - 1];
  }
}

TEST_P(LayoutRendering, FocusAtStart) {
  LaidOutWindow window(layout());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // A layout without an initial focus has only shown that its window comes up.
  if (layout().initialFocus.empty()) return;
  EXPECT_EQ(QApplication::focusWidget(), window.control(layout().initialFocus));
}

// A click on a button or on a radio group's item, and Enter with the focus anywhere but in
// the log, reach the run control by the control's name; the default button takes Enter
// itself when it has the focus.
TEST(WindowEvents, ClicksAndEnterReachTheRunControlByTheControlsName) {
  LaidOutWindow window(organisation::ClarvelLayout());
  window.show();
  window.activateWindow();
  // Keyboard focus belongs to the active window, so the wait is for activation and not just for
  // exposure as in the tests above.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  auto* discrimination = qobject_cast<RadioGroup*>(window.control("Discrimination"));
  QWidget* item = discrimination->itemButton(0);
  qobject_cast<QPushButton*>(window.control("StopButton"))->click();
  // The click lands 6 px from the left edge at half height, where a radio button draws its mark.
  QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(6, item->height() / 2));
  // Six widgets get Enter but only five events follow: the default button BitBtn2 answers with a
  // click, and Memo1 keeps the key for itself. The radio item reports its group's name,
  // Discrimination. With the two clicks before, that makes seven events.
  for (QWidget* focused :
       {window.control("Edit2"), item, window.control("BitBtn1"), window.control("ScrollBar1"),
        window.control("BitBtn2"), window.control("Memo1")}) {
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key_Return);
  }
  EXPECT_EQ(window.forwarded, (std::vector<WindowEvent>{
                                  Click("StopButton"), Click("Discrimination"), EnterKey("Edit2"),
                                  EnterKey("Discrimination"), EnterKey("BitBtn1"),
                                  EnterKey("ScrollBar1"), Click("BitBtn2")}));
}

// The chains are written out by hand and not taken from the layouts' tabStops(), so they check the
// widgets independently of that arithmetic. Panels, labels and paint boxes do not appear in them.
INSTANTIATE_TEST_SUITE_P(
    Programs, LayoutRendering,
    ::testing::Values(
        LayoutCase{"Clarvel",
                   organisation::ClarvelLayout,
                   {"BitBtn1", "BitBtn2", "Discrimination", "OrgForm", "Edit1", "Memo1",
                    "StopButton", "ScrollBar1", "Edit2", "GoButton", "Edit3"}},
        LayoutCase{"Tamsel2",
                   perception::Tamsel2Layout,
                   {"BitBtn1", "BitBtn2", "OutRate", "DistPop", "Edit1", "Memo1", "Edit2"}},
        LayoutCase{"Tamsel1",
                   perception::Tamsel1Layout,
                   {"BitBtn1", "BitBtn2", "OutRate", "DistPop", "Edit1", "Memo1"}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

}  // namespace
