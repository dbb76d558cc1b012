// The window a run control drives, in a page: each call goes to the page's script
// (Module.page, web/site/window_page.js), which holds the window's controls as HTML
// elements. The script also gives the timer its wake-ups. Built for WebAssembly only.
#pragma once

#include <string_view>

#include "common/ui/window_port.h"
#include "web/modules/page_timer.h"

namespace ct::web {

class DomWindow final : public WindowPort, public WakeUps {
 public:
  int itemIndex(std::string_view radioGroup) const override;
  int position(std::string_view scrollBar) const override;
  void setEnabled(std::string_view control, bool enabled) override;
  void setText(std::string_view edit, std::string_view text) override;
  // A paint box's picture is put on its canvas when the page's script returns to the
  // browser, which shows nothing before then anyway; an edit field shows its text at once.
  void repaintNow(std::string_view control) override;
  void appendLine(std::string_view memo, std::string_view line) override;
  void close() override;

  void wakeAfter(double milliseconds) override;
  void cancelWakeUp() override;
};

}  // namespace ct::web
