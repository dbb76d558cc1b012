/*
 * Forwards window and timer calls to the page's Module.page object, one JavaScript function for
 * each method. EM_JS functions take plain numbers here, so a text is handed over as the address
 * and length of its bytes in the module's memory, and the script side decodes them before the page
 * sees a string. No state is kept on the C++ side: a query such as itemIndex asks the page afresh
 * at each call.
 */
#include "web/modules/dom_window.h"

#include <emscripten.h>

namespace {

// The JavaScript inside EM_JS is not C++: clang-format leaves it as it is.
// clang-format off
// Texts travel as a pointer and a length: a string_view has no terminating NUL.
EM_JS(int, ct_js_item_index, (const char* name, int nameLength),
      { return Module.page.itemIndex(UTF8ToString(name, nameLength)); });
EM_JS(int, ct_js_position, (const char* name, int nameLength),
      { return Module.page.position(UTF8ToString(name, nameLength)); });
// A bool crosses as 1 or 0, and the comparison with 0 gives the page a real true or false again.
EM_JS(void, ct_js_set_enabled, (const char* name, int nameLength, int enabled),
      { Module.page.setEnabled(UTF8ToString(name, nameLength), enabled != 0); });
EM_JS(void, ct_js_set_text, (const char* name, int nameLength, const char* text, int textLength),
      { Module.page.setText(UTF8ToString(name, nameLength), UTF8ToString(text, textLength)); });
EM_JS(void, ct_js_repaint, (const char* name, int nameLength),
      { Module.page.repaint(UTF8ToString(name, nameLength)); });
EM_JS(void, ct_js_append_line, (const char* name, int nameLength, const char* line, int lineLength),
      { Module.page.appendLine(UTF8ToString(name, nameLength), UTF8ToString(line, lineLength)); });
EM_JS(void, ct_js_close, (), { Module.page.close(); });
EM_JS(void, ct_js_wake_after, (double milliseconds), { Module.page.wakeAfter(milliseconds); });
EM_JS(void, ct_js_cancel_wake_up, (), { Module.page.cancelWakeUp(); });
// clang-format on

int Length(std::string_view text) {
  // The bridge takes lengths as int, so a text must stay below 2 GiB. An empty view gives 0, which
  // decodes to an empty string.
  return static_cast<int>(text.size());
}

}  // namespace

namespace ct::web {

int DomWindow::itemIndex(std::string_view radioGroup) const {
  return ct_js_item_index(radioGroup.data(), Length(radioGroup));
}

int DomWindow::position(std::string_view scrollBar) const {
  return ct_js_position(scrollBar.data(), Length(scrollBar));
}

void DomWindow::setEnabled(std::string_view control, bool enabled) {
  ct_js_set_enabled(control.data(), Length(control), enabled ? 1 : 0);
}

void DomWindow::setText(std::string_view edit, std::string_view text) {
  ct_js_set_text(edit.data(), Length(edit), text.data(), Length(text));
}

void DomWindow::repaintNow(std::string_view control) {
  ct_js_repaint(control.data(), Length(control));
}

void DomWindow::appendLine(std::string_view memo, std::string_view line) {
  ct_js_append_line(memo.data(), Length(memo), line.data(), Length(line));
}

void DomWindow::close() {
  ct_js_close();
}

void DomWindow::wakeAfter(double milliseconds) {
  // JavaScript numbers are doubles, so a fraction of a millisecond reaches the page unrounded.
  ct_js_wake_after(milliseconds);
}

void DomWindow::cancelWakeUp() {
  ct_js_cancel_wake_up();
}

}  // namespace ct::web
