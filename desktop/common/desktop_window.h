// A program's main window on the desktop, built from its layout data: every control made as
// the layout describes it, placed by the window's outer size (the layouts give outer sizes;
// the client area is what a desktop frame leaves inside), Enter as the key of the default
// button, and the window's side of the run control's interface. A program's window class
// adds its run control and forwards its controls' events to it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <QSize>
#include <QWidget>

#include "common/ui/canvas.h"
#include "common/ui/window_layout.h"
#include "common/ui/window_port.h"
#include "desktop/common/qt_text_rasterizer.h"

class QKeyEvent;
class QPushButton;
class QResizeEvent;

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
  // Calls handler when the named button is clicked, or an item of the named radio group.
  void onClick(std::string_view control, const std::function<void()>& handler);
  // Told whenever the outer size changes; the charts' clearing rectangle reaches to it.
  virtual void outerSizeChanged(QSize outer) = 0;

  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void build();
  QWidget* makeControl(const ControlLayout& control, QWidget* parent);
  void setTabOrder();
  template <class Widget>
  Widget* controlAs(std::string_view name) const;

  const WindowLayout& layout_;
  QtTextRasterizer text_;
  std::map<std::string, QWidget*, std::less<>> controls_;
  QPushButton* defaultButton_ = nullptr;
};

}  // namespace ct
