// The calls the windows module makes on its page (Module.page, answered by
// web/site/window/module_port.js), declared once: a row a call (page_call.h), naming the
// member of WindowPort or WakeUps or the function of page:: it fills, its arguments and what
// the page does. From the rows the site's build writes the module's side, each call forwarded
// to the page (ThePageWindow and the page's text calls below are defined there), and the type
// the page's scripts are checked against, interface PagePort (web/tools/page_port_glue.h).
#pragma once

#include <array>
#include <string_view>

#include "common/ui/colours.h"
#include "common/ui/window_port.h"
#include "web/modules/page_call.h"
#include "web/modules/page_timer.h"

namespace ct::web {

// The window a run control drives in a page and the wake-ups its timer asks for, both
// answered by the page's script.
class PageWindow : public WindowPort, public WakeUps {};

// The module's one page window (written by the build from kPagePort).
PageWindow& ThePageWindow();

// The page's text calls, for the text rasterizer (written by the build from kPagePort).
namespace page {
TextCellSize textSize(std::string_view text, std::string_view family, int pixelHeight, int weight,
                      bool italic);
void drawText(std::string_view text, std::string_view family, int pixelHeight, int weight,
              bool italic, Rgb ink, Rgb background, Rgb* pixels, int width, int height);
}  // namespace page

// clang-format off
inline constexpr std::array kPagePort{
    Call<&WindowPort::itemIndex>("itemIndex", {"radioGroup"},
        "The selected item of the radio group, counted from 0; -1 when none is selected."),
    Call<&WindowPort::position>("position", {"scrollBar"}, "The scroll bar's position."),
    Call<&WindowPort::setEnabled>("setEnabled", {"control", "enabled"},
        "Enables or disables the control; one disabled while it has the focus hands the focus "
        "on to the window's next tab stop."),
    Call<&WindowPort::setText>("setText", {"edit", "text"},
        "Puts the text in the edit field, where it shows at once; a counter's change is "
        "announced."),
    Call<&WindowPort::repaintNow>("repaintNow", {"control"},
        "A paint box's picture is put on its canvas when the page's script returns to the "
        "browser, which shows nothing before then anyway; an edit field shows its text at once."),
    Call<&WindowPort::appendLine>("appendLine", {"memo", "line"},
        "A new last line of the memo, scrolled into view and announced."),
    Call<&WindowPort::close>("close", {},
        "Closes the window: the page, which cannot close itself, says the program has ended "
        "and how to open it again."),
    Call<&WakeUps::wakeAfter>("wakeAfter", {"milliseconds"},
        "One wake-up of the module's timer after the delay, replacing any that is due."),
    Call<&WakeUps::cancelWakeUp>("cancelWakeUp", {}, "No wake-up is due any more."),
    Call<&page::textSize>("textSize", {"text", "family", "pixelHeight", "weight", "italic"},
        "The text's cell in the family (or its stand-in) at the pixel height, weight and slant: "
        "its advance wide, the font's ascent and descent tall."),
    Call<&page::drawText>("drawText",
        {"text", "family", "pixelHeight", "weight", "italic", "ink", "background", "pixels",
         "width", "height"},
        "Draws the text in ink on the background, its baseline at the font's ascent, into the "
        "cell's pixels at that address of the module's memory (0xAARRGGBB, row by row)."),
};
// clang-format on

static_assert(NamesAreDistinct(kPagePort), "two page calls of one name");

}  // namespace ct::web
