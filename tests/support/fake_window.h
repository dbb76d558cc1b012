// A window for run-control tests, with no widgets: it holds the state of every control the
// run control touches (radio items, scroll position, enabled flags, edit texts, memo
// lines), records each call in order, and fails the test on a name the layout does not
// have or a call that does not fit the control's kind. Also a timer and a pause that only
// record.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "common/ui/busy_pause.h"
#include "common/ui/window_layout.h"
#include "common/ui/window_port.h"

namespace ct::testing {

class FakeWindow final : public WindowPort {
 public:
  explicit FakeWindow(const WindowLayout& layout) : layout_(layout) {
    for (const ControlLayout& control : layout.controls) {
      enabled[std::string(control.name)] = true;
      if (control.kind == ControlKind::RadioGroup)
        items[std::string(control.name)] = control.selected;
      if (control.kind == ControlKind::ScrollBar)
        positions[std::string(control.name)] = control.scroll.position;
    }
  }

  int itemIndex(std::string_view radioGroup) const override {
    expectKind(radioGroup, ControlKind::RadioGroup);
    return items.at(std::string(radioGroup));
  }
  int position(std::string_view scrollBar) const override {
    expectKind(scrollBar, ControlKind::ScrollBar);
    return positions.at(std::string(scrollBar));
  }
  void setEnabled(std::string_view control, bool on) override {
    expectControl(control);
    enabled[std::string(control)] = on;
    log.push_back((on ? "enable " : "disable ") + std::string(control));
  }
  void setText(std::string_view edit, std::string_view text) override {
    expectKind(edit, ControlKind::Edit);
    texts[std::string(edit)] = std::string(text);
    log.push_back("text " + std::string(edit) + " " + std::string(text));
  }
  void repaintNow(std::string_view control) override {
    expectControl(control);
    const ControlLayout* layout = layout_.find(control);
    if (layout != nullptr && layout->kind != ControlKind::Edit &&
        layout->kind != ControlKind::PaintBox)
      ADD_FAILURE() << "repainting " << control << ", neither an edit field nor a paint box";
    log.push_back("repaint " + std::string(control));
    if (onRepaint) onRepaint(control);
  }
  void appendLine(std::string_view memo, std::string_view line) override {
    expectKind(memo, ControlKind::Memo);
    lines.emplace_back(line);
    log.push_back("line " + std::string(line));
  }
  void close() override {
    ++closed;
    log.push_back("close");
  }

  // The user picks an item or moves the scroll bar.
  void select(std::string_view radioGroup, int item) { items[std::string(radioGroup)] = item; }
  void slide(std::string_view scrollBar, int position) {
    positions[std::string(scrollBar)] = position;
  }

  bool isEnabled(std::string_view control) const { return enabled.at(std::string(control)); }
  std::string text(std::string_view edit) const {
    const auto found = texts.find(std::string(edit));
    return found == texts.end() ? std::string() : found->second;
  }

  std::map<std::string, int> items;
  std::map<std::string, int> positions;
  std::map<std::string, bool> enabled;
  std::map<std::string, std::string> texts;
  std::vector<std::string> lines;  // the memo, line by line
  std::vector<std::string> log;    // every call, in order
  int closed = 0;
  std::function<void(std::string_view)> onRepaint;  // called at each repaint

 private:
  void expectControl(std::string_view name) const {
    if (layout_.find(name) == nullptr) ADD_FAILURE() << "no control named " << name;
  }
  void expectKind(std::string_view name, ControlKind kind) const {
    const ControlLayout* control = layout_.find(name);
    if (control == nullptr) {
      ADD_FAILURE() << "no control named " << name;
    } else if (control->kind != kind) {
      ADD_FAILURE() << name << " is not of the kind asked for";
    }
  }

  const WindowLayout& layout_;
};

class FakeTimer final : public Timer {
 public:
  void setInterval(int milliseconds) override {
    interval = milliseconds;
    calls.push_back("interval " + std::to_string(milliseconds));
  }
  void setEnabled(bool on) override {
    enabled = on;
    calls.push_back(on ? "on" : "off");
  }

  int interval = 0;
  bool enabled = false;
  std::vector<std::string> calls;
};

class RecordingPause final : public Pause {
 public:
  void wait(const PauseSteps& steps) override {
    pauses.push_back(steps);
    if (onPause) onPause(steps);
  }

  std::vector<PauseSteps> pauses;
  std::function<void(const PauseSteps&)> onPause;  // what the window shows meanwhile
};

}  // namespace ct::testing
