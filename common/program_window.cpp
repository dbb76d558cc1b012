#include "common/program_window.h"

#include <QKeyEvent>
#include <QPushButton>

#include "common/colours.h"
#include "common/font_faces.h"
#include "common/window_controls.h"

namespace ct {

namespace {
// A desktop frame of 4 px on each side and a 23 px title bar around the client area.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 31;
}  // namespace

ProgramWindow::ProgramWindow(QWidget* parent) : QWidget(parent) {
  setFont(windowDefaultFont());
  setBackgroundColour(this, clBtnFace);
}

QSize ProgramWindow::outerSize() const {
  const QSize frame = frameGeometry().size();
  if (frame != size()) return frame;
  return size() + QSize(kFrameWidth, kFrameHeight);
}

void ProgramWindow::setOuterGeometry(int left, int top, int outerWidth, int outerHeight) {
  move(left, top);
  resize(outerWidth - kFrameWidth, outerHeight - kFrameHeight);
}

void ProgramWindow::setDefaultButton(QPushButton* button) {
  defaultButton_ = button;
  button->setDefault(true);
}

// Enter clicks the focused button, or else the default button; the job log takes Enter
// as a new line itself, so it never reaches the window.
void ProgramWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    QPushButton* target = focused ? focused : defaultButton_;
    if (target && target->isEnabled()) target->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ProgramWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  outerSizeChanged(outerSize());
}

}  // namespace ct
