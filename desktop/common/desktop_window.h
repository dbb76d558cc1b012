// A program's main window on the desktop, built from its layout data: every control made as
// the layout describes it, placed by the window's outer size (the layouts give outer sizes;
// the client area is what the frame leaves inside), the window's side of the run control's
// interface, and every chart box's menu (copy the chart, save it or the window as PNG).
// Charts are drawn at the resolution of the screen that shows them. Every click on a button
// or a radio group's item and every Enter is handed on, by the control's name, to the run
// control that a program's window class adds. F1 opens the program's guide in the default
// web browser.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

#include "common/ui/canvas.h"
#include "common/ui/window_event.h"
#include "common/ui/window_layout.h"
#include "common/ui/window_port.h"
#include "desktop/common/qt_text_rasterizer.h"

class QKeyEvent;
class QResizeEvent;
class QShowEvent;

namespace ct {

class PaintBox;
class RadioGroup;

class DesktopWindow : public QWidget, public WindowPort {
  Q_OBJECT

 public:
  // The window's outer size: the frame's when the desktop reports one, else the client
  // area plus the nominal frame.
  QSize outerSize() const;

  const WindowLayout& layout() const { return layout_; }
  // The widget made for a control of the layout, or null.
  QWidget* control(std::string_view name) const;
  TextRasterizer* textRasterizer() { return &text_; }

  // The chart menu's three commands, for the chart of a paint box.
  void copyChart(std::string_view paintBox);
  void saveChart(std::string_view paintBox);
  void saveWindow();
  // A picture of the window's client area, at the screen's resolution.
  QImage windowPicture();
  // The name a saved picture gets by default: program, chart (or "window") and the time,
  // e.g. clarvel-scores-20261215-101500.png.
  QString defaultFileName(std::string_view chart) const;
  // Writes a picture as PNG, whole or not at all; returns why it failed, or nothing.
  static QString savePicture(const QImage& picture, const QString& path);
  // Device pixels per box pixel of the screen the window is on, in whole pixels.
  int screenScale() const;
  // Opens the program's installed guide in the default browser (F1); says so where it is not
  // installed.
  void openGuide();

  // WindowPort
  int itemIndex(std::string_view radioGroup) const override;
  int position(std::string_view scrollBar) const override;
  void setEnabled(std::string_view control, bool enabled) override;
  void setText(std::string_view edit, std::string_view text) override;
  void repaintNow(std::string_view control) override;
  void appendLine(std::string_view memo, std::string_view line) override;
  void close() override;

 protected:
  explicit DesktopWindow(const WindowLayout& layout, QWidget* parent = nullptr);

  // Every paint box shows the picture that canvasOf(name) gives for its name.
  void showCanvases(const std::function<const Canvas*(std::string_view paintBox)>& canvasOf);
  // Hands an event of the window to its run control: a click on a button or an item of a
  // radio group, Enter, or a timer's tick.
  virtual void forward(const WindowEvent& event) = 0;
  // Told whenever the outer size changes; the charts' clearing rectangle reaches to it.
  virtual void outerSizeChanged(QSize outer) = 0;
  // Told when the window's charts must be drawn at another scale (another screen).
  virtual void chartScaleChanged(int scale) = 0;
  // Draws the charts at the resolution of the screen the window is on: before the first
  // drawing, and whenever the window moves to another screen.
  void followScreenScale();

  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void build();
  QWidget* makeControl(const ControlLayout& control, QWidget* parent);
  void setTabOrder();
  // The name of the control that has the focus; empty when none has.
  std::string_view focusedControl() const;
  void showChartMenu(std::string_view paintBox, const QPoint& globalPosition);
  void saveAs(const QImage& picture, std::string_view chart, const QString& title);
  template <class Widget>
  Widget* controlAs(std::string_view name) const;

  const WindowLayout& layout_;
  QtTextRasterizer text_;
  std::map<std::string, QWidget*, std::less<>> controls_;
  int chartScale_ = 1;
  bool followingScreen_ = false;
};

}  // namespace ct
