// A real X display for end-to-end tests: the one in DISPLAY, or a private Xvfb started
// for the test when none is set. Programs run as separate processes on it and are driven
// by real X input events (XTest); screenshots come from the X server itself.
#pragma once

#include <QImage>
#include <QProcess>
#include <QString>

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

  // Starts a program on this display (Qt's X11 platform) and returns its process.
  std::unique_ptr<QProcess> launch(const QString& program);

  // The top-level window with this title, once mapped; 0 if none appears in time.
  XWindow waitForWindow(const QString& title, std::chrono::milliseconds timeout);

  // A left click at a point of the window's client area, as real pointer events.
  void click(XWindow window, int x, int y);

  // What the X server shows of the window's client area.
  QImage grab(XWindow window);

  // Grabs the window until the predicate holds; returns the last grab (null on timeout).
  QImage waitForScreen(XWindow window, const std::function<bool(const QImage&)>& predicate,
                       std::chrono::milliseconds timeout);

 private:
  QProcess xvfb_;
  Display* display_ = nullptr;
  QString displayName_;
  QString error_;
};

}  // namespace ct::testing
