/*
 * Answers two keyboard questions from the layout: which button Enter presses for a given focus,
 * and in what order Tab visits the controls, gathered by a recursive walk through the panels.
 */
#include "common/ui/window_layout.h"

#include <algorithm>

namespace ct {

namespace {

void AddTabStops(const WindowLayout& layout, std::string_view parent,
                 std::vector<std::string_view>& stops) {
  std::vector<const ControlLayout*> children;
  for (const ControlLayout& child : layout.controls) {
    // A negative tab order leaves a control out, and with a panel everything inside it.
    if (child.parent == parent && child.tabOrder >= 0) children.push_back(&child);
  }
  std::stable_sort(children.begin(), children.end(),
                   [](const auto* a, const auto* b) { return a->tabOrder < b->tabOrder; });
  for (const ControlLayout* child : children) {
    switch (child->kind) {
      case ControlKind::Panel:
        // A panel is no stop itself; its children's stops take its place in the order.
        AddTabStops(layout, child->name, stops);
        break;
      case ControlKind::Label:
      case ControlKind::StaticText:
      case ControlKind::PaintBox:
        break;
      default:
        stops.push_back(child->name);
    }
  }
}

}  // namespace

std::string_view WindowLayout::enterButton(std::string_view focused) const {
  const ControlLayout* control = find(focused);
  if (control != nullptr && control->kind == ControlKind::Button) return control->name;
  // In a memo Enter presses no button, not even the default one.
  if (control != nullptr && control->kind == ControlKind::Memo) return {};
  return defaultButton;
}

std::vector<std::string_view> WindowLayout::tabStops() const {
  std::vector<std::string_view> stops;
  AddTabStops(*this, {}, stops);
  return stops;
}

}  // namespace ct
