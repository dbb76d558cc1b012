// What the three programs' main windows share: placement by the window's outer size (the
// layouts give outer sizes; the client area is what a desktop frame leaves inside), the
// button-face background and default font, and Enter as the key of the default button.
#pragma once

#include <QSize>
#include <QWidget>

class QKeyEvent;
class QPushButton;
class QResizeEvent;

namespace ct {

class ProgramWindow : public QWidget {
  Q_OBJECT

 public:
  // The window's outer size: the frame's when the desktop reports one, else the client
  // area plus the nominal frame.
  QSize outerSize() const;

 protected:
  explicit ProgramWindow(QWidget* parent = nullptr);

  // Places the window on the screen by its outer rectangle.
  void setOuterGeometry(int left, int top, int outerWidth, int outerHeight);
  // The button that Enter clicks unless a button has the focus.
  void setDefaultButton(QPushButton* button);
  // Told whenever the outer size changes; the charts' clearing rectangle reaches to it.
  virtual void outerSizeChanged(QSize outer) = 0;

  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPushButton* defaultButton_ = nullptr;
};

}  // namespace ct
