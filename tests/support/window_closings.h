// Counts the times a window is closed, which is what End's handler does: a test that presses
// a key sees through it whether End acted, and how often.
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace ct::testing {

class WindowClosings final : public QObject {
 public:
  explicit WindowClosings(QWidget* window) { window->installEventFilter(this); }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Close) ++count;
    return false;
  }

  int count = 0;
};

}  // namespace ct::testing
