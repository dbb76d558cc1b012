// A real X display for end-to-end tests: the one in DISPLAY, or a private Xvfb started
// for the test when none is set. Programs run as separate processes on it and are driven
// by real X input events (XTest); screenshots come from the X server itself.
#pragma once

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>

using Display = struct _XDisplay;
using XWindow = unsigned long;

namespace ct::testing {

class XSession {
 public:
  XSession();
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool ok() const { return display_ != nullptr; }
  QString displayName() const { return displayName_; }
  QString error() const { return error_; }

  // Starts a program on this display (Qt's X11 platform) and returns its process;
  // `environment` adds variables, e.g. QT_SCALE_FACTOR=2.
  std::unique_ptr<QProcess> launch(const QString& program, const QStringList& environment = {});

  // The top-level window with this title, once mapped; 0 if none appears in time.
  XWindow waitForWindow(const QString& title, std::chrono::milliseconds timeout);

  // A left (or right) click at a point of the window's client area, as real pointer events.
  void click(XWindow window, int x, int y);
  void rightClick(XWindow window, int x, int y);

  // A key pressed and released, by its X name ("Down", "Return", "a"), with Control or
  // Shift held if asked; and a text typed key by key (US keyboard).
  void key(const char* name, bool control = false, bool shift = false);
  void type(const QString& text);

  // What the X server shows of the window's client area.
  QImage grab(XWindow window);

  // Grabs the window until the predicate holds; returns the last grab (null on timeout).
  QImage waitForScreen(XWindow window, const std::function<bool(const QImage&)>& predicate,
                       std::chrono::milliseconds timeout);

  // Grabs the window until two grabs in a row are the same: a window still laying itself out
  // or painting is not yet where a click should land. Null on timeout.
  QImage waitForStill(XWindow window, std::chrono::milliseconds timeout);

  // Whether the keyboard focus is in the window (itself or a child), awaited: keys sent before
  // a new window takes the focus go to the window that had it.
  bool waitForFocus(XWindow window, std::chrono::milliseconds timeout);

  // Whether the window still exists and is mapped.
  bool isViewable(XWindow window);

 private:
  void pointerClick(XWindow window, int x, int y, unsigned int button);

  QProcess xvfb_;
  Display* display_ = nullptr;
  QString displayName_;
  QString error_;
};

}  // namespace ct::testing
