// What the three programs' windows do alike with their run control: the window's events
// handed to it, its charts shown in the paint boxes, kept told of the window's outer size
// and of the screen's resolution, and the charts drawn as the window is made. A program's
// window makes its run control and calls start. Beside the window's own controls, a lesson's
// actions and paces are offered by keys (F5 Step, F6 Hold, F7 Continue, F8 a slower pace, F9
// a faster one) and by a menu (a right click on the window off its charts, whose menu stays
// their own), without any change to the window itself.
#pragma once

#include <memory>
#include <string_view>

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMenu>
#include <QString>

#include "common/ui/lesson.h"
#include "common/ui/window_event.h"
#include "common/ui/window_layout.h"
#include "desktop/common/desktop_window.h"

namespace ct {

template <class RunControl>
class ProgramWindow : public DesktopWindow {
 public:
  RunControl& runControl() { return *control_; }
  const RunControl& runControl() const { return *control_; }

 protected:
  explicit ProgramWindow(const WindowLayout& layout, QWidget* parent = nullptr)
      : DesktopWindow(layout, parent) {}

  void start(std::unique_ptr<RunControl> control) {
    control_ = std::move(control);
    showCanvases([this](std::string_view box) { return control_->canvas(box); });
    outerSizeChanged(outerSize());
    followScreenScale();
    control_->FormCreate();
    offerLessonKeys();
  }

  void forward(const WindowEvent& event) override {
    if (!control_) return;
    control_->handle(event);
    eventTaken();
  }
  // After every event the run control was handed: a program's window may go on with a job
  // the event left to advance.
  virtual void eventTaken() {}
  void outerSizeChanged(QSize outer) override {
    if (control_) control_->setWindowSize(outer.width(), outer.height());
  }
  void chartScaleChanged(int scale) override {
    if (control_) control_->setScale(scale);
  }

  // The lesson's items: its actions, then its paces, each action enabled where the run
  // control takes it now.
  void addLessonItems(QMenu& menu) {
    if (!control_) return;
    menu.addSeparator();
    const LessonActions lesson = control_->lessonActions();
    for (const LessonAction& action : lesson.actions) {
      QAction* item =
          menu.addAction(Text(action.caption) + QStringLiteral(": ") + Text(action.does));
      item->setEnabled(control_->takes(action.event));
      const WindowEvent event = action.event;
      connect(item, &QAction::triggered, this, [this, event] { forward(event); });
    }
    QMenu* paces = menu.addMenu(QStringLiteral("Pace"));
    auto* group = new QActionGroup(paces);
    for (const NamedValue<int>& pace : kPaceNames) {
      const QString caption = pace.value == kOwnPace
                                  ? QStringLiteral("Its own pace")
                                  : Text(pace.Caption()) + QStringLiteral(" a ") +
                                        Text(lesson.paceUnit);
      QAction* item = paces->addAction(caption);
      item->setCheckable(true);
      item->setChecked(control_->pace() == pace.value);
      group->addAction(item);
      const int milliseconds = pace.value;
      connect(item, &QAction::triggered, this,
              [this, milliseconds] { forward(PacePicked(milliseconds)); });
    }
  }

  // A right click on the window, off its charts (which have a menu of their own).
  void contextMenuEvent(QContextMenuEvent* event) override {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("LessonMenu"));
    addLessonItems(menu);
    menu.exec(event->globalPos());
  }

 private:
  static QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  }

  // The lesson's action of that caption, where the state takes it now.
  void forwardAction(std::string_view caption) {
    for (const LessonAction& action : control_->lessonActions().actions) {
      if (action.caption == caption && control_->takes(action.event)) forward(action.event);
    }
  }

  // The lesson's keys, anywhere in the window.
  void offerLessonKeys() {
    const auto key = [this](Qt::Key shortcut, auto triggered) {
      auto* action = new QAction(this);
      action->setShortcut(QKeySequence(shortcut));
      action->setShortcutContext(Qt::WindowShortcut);
      connect(action, &QAction::triggered, this, triggered);
      addAction(action);
    };
    key(Qt::Key_F5, [this] { forward(StepPressed()); });
    // Clarvel's Hold and Continue are its Stop and Go.
    key(Qt::Key_F6, [this] { forwardAction("Hold"); });
    key(Qt::Key_F7, [this] { forwardAction("Continue"); });
    key(Qt::Key_F8, [this] { forward(PacePicked(NextPace(control_->pace(), true))); });
    key(Qt::Key_F9, [this] { forward(PacePicked(NextPace(control_->pace(), false))); });
  }

  std::unique_ptr<RunControl> control_;
};

}  // namespace ct
