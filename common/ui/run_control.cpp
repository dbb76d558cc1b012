/*
 * Turns Enter into a click on the button the layout names for the focus, passes other events
 * unchanged to the program's own dispatch, and forwards size, scale and picture requests to the
 * chart set.
 */
#include "common/ui/run_control.h"

namespace ct {

RunControl::RunControl(const WindowLayout& layout, WindowPort& window, ChartSet& charts)
    : layout_(layout), window_(window), charts_(charts) {}

void RunControl::handle(const WindowEvent& event) {
  if (event.kind == WindowEvent::Kind::EnterKey) {
    const std::string_view button = layout_.enterButton(event.source);
    // An empty name means Enter presses nothing, so no event reaches dispatch.
    if (!button.empty()) dispatch(Click(button));
    return;
  }
  dispatch(event);
}

void RunControl::BitBtn2Click() {
  window_.close();
}

void RunControl::EndOfJob() {
  window_.appendLine("Memo1", "Normal End of Job");
}

void RunControl::setWindowSize(int outerWidth, int outerHeight) {
  charts_.setWindowSize(outerWidth, outerHeight);
}

void RunControl::setScale(double scale) {
  charts_.setScale(scale);
}

const Canvas* RunControl::canvas(std::string_view paintBox) const {
  return charts_.canvas(paintBox);
}

void RunControl::repaintCharts() {
  for (std::size_t i = 0; i < charts_.size(); ++i)
    window_.repaintNow(charts_.paintBox(i));
}

}  // namespace ct
