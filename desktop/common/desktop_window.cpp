/*
 * Builds a window's widgets from its layout, then carries traffic both ways between them and the
 * run control. Construction files each widget by name, and the tab chain, the first focus and the
 * port calls all look widgets up there, so the building comes first. Clicks and Enter become
 * events handed to forward(); in the other direction, a port call whose name or widget type does
 * not match does nothing or returns a fallback value. Showing the window or moving it to another
 * screen may change the chart scale, which has the charts drawn anew. The chart menu leads to the
 * clipboard or, through a file dialog, to a PNG file.
 */
#include "desktop/common/desktop_window.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QImageWriter>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWindow>

#include "desktop/common/button_pictures.h"
#include "desktop/common/guide_location.h"
#include "desktop/common/paint_box.h"
#include "desktop/common/qt_fonts.h"
#include "desktop/common/window_controls.h"

namespace ct {

namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString qtString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect qtRect(const Rect& rect) {
  return {rect.left, rect.top, rect.width, rect.height};
}

void applyFont(QWidget* widget, const FontSpec& font) {
  widget->setFont(fontOf(font));
  setTextColour(widget, font.colour);
}

// With no bevel the frame is left as Qt creates it, which for labels and plain frames means none.
void applyBevel(QFrame* frame, Bevel bevel) {
  if (bevel == Bevel::None) return;
  frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
  frame->setLineWidth(bevel == Bevel::RaisedOuterAndInner ? 2 : 1);
}

}  // namespace

// The layout is kept by reference, so it must outlive the window. No event may reach forward() or
// the other pure virtual functions while this constructor runs, since the derived class does not
// exist yet; the resize below keeps to that, because Qt holds back a hidden widget's resize event
// until the widget is shown.
DesktopWindow::DesktopWindow(const WindowLayout& layout, QWidget* parent)
    : QWidget(parent), layout_(layout) {
  setObjectName(qtString(layout.name));
  setWindowTitle(qtString(layout.title));
  setFont(windowDefaultFont());
  setBackgroundColour(this, layout.colour);
  // move() places the outer frame but resize() sets the area inside it, hence the client sizes: an
  // outer size of 800 by 600 gives a client area of 792 by 569.
  move(layout.outer.left, layout.outer.top);
  resize(layout.clientWidth(), layout.clientHeight());
  build();
  setTabOrder();
  if (QWidget* focus = control(layout.initialFocus)) focus->setFocus();
  // F1 anywhere in the window; the layout has no control for it.
  auto* guide = new QAction(this);
  guide->setShortcut(QKeySequence::HelpContents);
  guide->setShortcutContext(Qt::WindowShortcut);
  connect(guide, &QAction::triggered, this, &DesktopWindow::openGuide);
  // The shortcut works only once the action belongs to a widget.
  addAction(guide);
}

void DesktopWindow::openGuide() {
  const QUrl guide = InstalledGuide(layout_.program);
  const QString title = QStringLiteral("Guide");
  if (guide.isEmpty()) {
    QMessageBox::information(this, title,
                             QStringLiteral("The guide is not installed: no data folder holds %1.")
                                 .arg(GuideDataPath(layout_.program)));
    return;
  }
  // A true result means only that the desktop accepted the request, not that a page was displayed.
  if (!QDesktopServices::openUrl(guide)) {
    QMessageBox::warning(
        this, title,
        QStringLiteral("Could not open %1 in a web browser.").arg(guide.toLocalFile()));
  }
}

QSize DesktopWindow::outerSize() const {
  const QSize frame = frameGeometry().size();
  // Before the window is shown, or where the desktop reports no frame, both sizes are equal and
  // the nominal frame is added: a client area of 792 by 569 counts as 800 by 600.
  if (frame != size()) return frame;
  return size() + QSize(kFrameWidth, kFrameHeight);
}

QWidget* DesktopWindow::control(std::string_view name) const {
  const auto found = controls_.find(name);
  return found == controls_.end() ? nullptr : found->second;
}

// Gives null both for an unknown name and for a widget of another type, so one test by the caller
// covers both.
template <class Widget>
Widget* DesktopWindow::controlAs(std::string_view name) const {
  return qobject_cast<Widget*>(control(name));
}

// Controls are made in layout order, so later ones lie on top where they overlap. A click
// on a button or on an item of a radio group goes to the run control by the control's name.
void DesktopWindow::build() {
  for (const ControlLayout& layout : layout_.controls) {
    // A panel must precede its controls in the layout. If it is not found yet, the control lands
    // on the window itself, and its rectangle is then measured from the window's corner.
    QWidget* parent = layout.parent.empty() ? this : control(layout.parent);
    QWidget* widget = makeControl(layout, parent != nullptr ? parent : this);
    // focusedControl() finds its way back from a widget to its entry by this object name, so it
    // must equal the key used below.
    widget->setObjectName(qtString(layout.name));
    // If a name occurs twice, emplace keeps the first widget, which agrees with WindowLayout::find
    // returning the first match.
    controls_.emplace(std::string(layout.name), widget);
    const WindowEvent click = Click(layout.name);
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
      connect(button, &QPushButton::clicked, this, [this, click] { forward(click); });
    } else if (auto* group = qobject_cast<RadioGroup*>(widget)) {
      connect(group, &RadioGroup::itemClicked, this, [this, click] { forward(click); });
    }
  }
  if (auto* button = controlAs<QPushButton>(layout_.defaultButton)) button->setDefault(true);
}

QWidget* DesktopWindow::makeControl(const ControlLayout& layout, QWidget* parent) {
  const QRect rect = qtRect(layout.rect);
  switch (layout.kind) {
    case ControlKind::PaintBox: {
      auto* box = new PaintBox(rect.width(), rect.height(), parent);
      box->move(rect.topLeft());
      const std::string name(layout.name);
      connect(box, &PaintBox::menuRequested, this,
              [this, name](const QPoint& position) { showChartMenu(name, position); });
      return box;
    }
    case ControlKind::Label:
    case ControlKind::StaticText: {
      auto* label = new QLabel(qtString(layout.caption), parent);
      label->setGeometry(rect);
      applyFont(label, layout.font);
      label->setAlignment(
          (layout.alignment == Alignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft) |
          Qt::AlignTop);
      if (layout.background) setBackgroundColour(label, *layout.background);
      applyBevel(label, layout.bevel);
      return label;
    }
    case ControlKind::Panel: {
      auto* panel = new QFrame(parent);
      panel->setGeometry(rect);
      applyBevel(panel, layout.bevel);
      if (layout.background) setBackgroundColour(panel, *layout.background);
      return panel;
    }
    case ControlKind::RadioGroup: {
      QStringList items;
      for (const std::string_view item : layout.items)
        items << qtString(item);
      auto* group = new RadioGroup(qtString(layout.caption), items, layout.columns, parent);
      group->setGeometry(rect);
      applyFont(group, layout.font);
      if (layout.background) setBackgroundColour(group, *layout.background);
      group->setItemIndex(layout.selected);
      return group;
    }
    case ControlKind::Button: {
      auto* button = new QPushButton(buttonIcon(layout.picture), qtString(layout.caption), parent);
      button->setGeometry(rect);
      button->setFont(fontOf(layout.font));
      button->setIconSize(QSize(kButtonPictureSize, kButtonPictureSize));
      // Keeps a button from becoming the default by itself when it gets the focus; build() marks
      // the one the layout names.
      button->setAutoDefault(false);
      setTextColour(button, layout.font.colour);
      return button;
    }
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(parent);
      edit->setGeometry(rect);
      // A field with the default font is left alone and inherits the font that the constructor set
      // on the window.
      if (layout.font != kWindowDefaultFont) applyFont(edit, layout.font);
      return edit;
    }
    case ControlKind::Memo: {
      auto* memo = new QPlainTextEdit(parent);
      memo->setGeometry(rect);
      if (layout.font != kWindowDefaultFont) applyFont(memo, layout.font);
      memo->setLineWrapMode(QPlainTextEdit::NoWrap);
      memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      // Tab moves on to the next control, as in every other control of the window.
      memo->setTabChangesFocus(true);
      return memo;
    }
    case ControlKind::ScrollBar: {
      auto* bar = new QScrollBar(Qt::Horizontal, parent);
      bar->setGeometry(rect);
      // The range comes before the value because setValue() clamps to the range in force. A new
      // bar runs from 0 to 99, so a start position of 250 in a range up to 500 would otherwise end
      // as 99.
      bar->setRange(layout.scroll.minimum, layout.scroll.maximum);
      bar->setSingleStep(layout.scroll.smallStep);
      bar->setPageStep(layout.scroll.largeStep);
      bar->setValue(layout.scroll.position);
      // Qt gives scroll bars no focus by default; without this neither Tab nor a click would bring
      // the keyboard to the bar.
      bar->setFocusPolicy(Qt::StrongFocus);
      return bar;
    }
  }
  // Every listed kind returns above; this plain widget serves a value outside the enumeration, so
  // that build() never receives null.
  return new QWidget(parent);
}

// The layout's tab stops in order; a radio group is reached at its selected item.
void DesktopWindow::setTabOrder() {
  std::vector<QWidget*> chain;
  for (const std::string_view stop : layout_.tabStops()) {
    if (auto* group = controlAs<RadioGroup>(stop)) {
      // A group that yields no button for its current index is left out of the chain, and its
      // neighbours are linked directly.
      if (QWidget* item = group->itemButton(group->itemIndex())) chain.push_back(item);
    } else if (QWidget* widget = control(stop)) {
      chain.push_back(widget);
    }
  }
  // Links neighbours from front to back: stops A, B, C give the pairs (A, B) and (B, C). The
  // QWidget prefix is needed because this class's own setTabOrder() hides the static one.
  for (std::size_t i = 1; i < chain.size(); ++i)
    QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// Relies on build() having made a PaintBox for each such entry, so the lookup result is used
// without a null test.
void DesktopWindow::showCanvases(
    const std::function<const Canvas*(std::string_view paintBox)>& canvasOf) {
  for (const ControlLayout& layout : layout_.controls) {
    if (layout.kind == ControlKind::PaintBox)
      controlAs<PaintBox>(layout.name)->showCanvas(canvasOf(layout.name));
  }
}

// The menu opens where it was asked for; during a perception job the window handles no
// input, so it opens after the job.
void DesktopWindow::showChartMenu(std::string_view paintBox, const QPoint& globalPosition) {
  const std::string name(paintBox);
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("ChartMenu"));
  connect(menu.addAction(QStringLiteral("Copy chart")), &QAction::triggered, this,
          [this, name] { copyChart(name); });
  connect(menu.addAction(QStringLiteral("Save chart as PNG…")), &QAction::triggered, this,
          [this, name] { saveChart(name); });
  connect(menu.addAction(QStringLiteral("Save window as PNG…")), &QAction::triggered, this,
          [this] { saveWindow(); });
  // exec() blocks until a command is picked or the menu is dismissed, so the chosen command runs
  // while the menu on the stack still exists.
  menu.exec(globalPosition);
}

void DesktopWindow::copyChart(std::string_view paintBox) {
  if (const auto* box = controlAs<PaintBox>(paintBox))
    QGuiApplication::clipboard()->setImage(box->picture());
}

void DesktopWindow::saveChart(std::string_view paintBox) {
  const ControlLayout* layout = layout_.find(paintBox);
  const auto* box = controlAs<PaintBox>(paintBox);
  // Both are needed: the widget supplies the picture, the layout entry the chart's name for the
  // file.
  if (layout == nullptr || box == nullptr) return;
  saveAs(box->picture(), layout->chart, QStringLiteral("Save chart as PNG"));
}

void DesktopWindow::saveWindow() {
  saveAs(windowPicture(), "window", QStringLiteral("Save window as PNG"));
}

QImage DesktopWindow::windowPicture() {
  return grab().toImage();
}

// All three parts are filled in by one arg() call, so a percent sign in a name is not taken for a
// placeholder. The time has whole seconds, so two saves of one chart within a second are offered
// the same name.
QString DesktopWindow::defaultFileName(std::string_view chart) const {
  return QStringLiteral("%1-%2-%3.png")
      .arg(qtString(layout_.program), qtString(chart),
           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

// Asks where to save, then writes; a failed write is reported, never lost silently.
void DesktopWindow::saveAs(const QImage& picture, std::string_view chart, const QString& title) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  // The pictures folder may be unset or named but not created; the home folder stands in for it in
  // both cases.
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  const QString path =
      QFileDialog::getSaveFileName(this, title, QDir(folder).filePath(defaultFileName(chart)),
                                   QStringLiteral("PNG pictures (*.png)"));
  // An empty path means the user cancelled, which is no failure and gets no message.
  if (path.isEmpty()) return;
  const QString failure = savePicture(picture, path);
  if (!failure.isEmpty()) {
    QMessageBox::warning(this, title,
                         QStringLiteral("Could not save \"%1\": %2").arg(path, failure));
  }
}

QString DesktopWindow::savePicture(const QImage& picture, const QString& path) {
  // QSaveFile writes to a temporary file and puts it in place of the target only in commit(), so
  // an existing picture survives a failure on the way.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  QImageWriter writer(&file, "png");
  if (!writer.write(picture)) {
    // Discards the partial output, so that nothing replaces the target.
    file.cancelWriting();
    return writer.errorString();
  }
  if (!file.commit()) return file.errorString();
  return {};
}

int DesktopWindow::screenScale() const {
  // Fractional ratios round up, so 1.25 gives 2 and charts are never drawn coarser than the
  // screen. The small subtraction absorbs floating-point noise: 2.0000001 stays 2 instead of
  // becoming 3.
  return std::max(1, static_cast<int>(std::ceil(devicePixelRatioF() - 1e-6)));
}

// The charts follow the resolution of the screen the window is on.
void DesktopWindow::followScreenScale() {
  const int scale = screenScale();
  // The stored scale starts at 1, so on a screen of scale 1 chartScaleChanged() is not called at
  // all; a derived class must begin with charts at that scale.
  if (scale == chartScale_) return;
  chartScale_ = scale;
  // The derived class hears of the new scale before the boxes are asked to repaint; update() only
  // queues the painting, which then finds the new charts.
  chartScaleChanged(scale);
  for (const ControlLayout& layout : layout_.controls) {
    if (layout.kind == ControlKind::PaintBox) control(layout.name)->update();
  }
}

void DesktopWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The native window does not exist until the widget is first shown, so the connection cannot be
  // made in the constructor. The flag keeps later shows from connecting again, which would run the
  // handler several times per change.
  if (!followingScreen_ && windowHandle() != nullptr) {
    followingScreen_ = true;
    connect(windowHandle(), &QWindow::screenChanged, this, [this] { followScreenScale(); });
  }
  followScreenScale();
}

int DesktopWindow::itemIndex(std::string_view radioGroup) const {
  const auto* group = controlAs<RadioGroup>(radioGroup);
  return group != nullptr ? group->itemIndex() : -1;
}

int DesktopWindow::position(std::string_view scrollBar) const {
  const auto* bar = controlAs<QScrollBar>(scrollBar);
  return bar != nullptr ? bar->value() : 0;
}

void DesktopWindow::setEnabled(std::string_view name, bool enabled) {
  if (QWidget* widget = control(name)) widget->setEnabled(enabled);
}

void DesktopWindow::setText(std::string_view edit, std::string_view text) {
  if (auto* field = controlAs<QLineEdit>(edit)) field->setText(qtString(text));
}

void DesktopWindow::repaintNow(std::string_view name) {
  if (QWidget* widget = control(name)) widget->repaint();
}

void DesktopWindow::appendLine(std::string_view memo, std::string_view line) {
  if (auto* log = controlAs<QPlainTextEdit>(memo)) log->appendPlainText(qtString(line));
}

void DesktopWindow::close() {
  // The prefix is essential: an unqualified call would find this same function and recurse without
  // end.
  QWidget::close();
}

// Enter goes to the run control with the name of the control that has the focus (the
// default button takes it itself when it has the focus; the job log takes it as a new line
// itself, so it never reaches the window).
void DesktopWindow::keyPressEvent(QKeyEvent* event) {
  // Qt reports the main keyboard's key as Return and the keypad's as Enter.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    forward(EnterKey(focusedControl()));
    return;
  }
  QWidget::keyPressEvent(event);
}

// The focus may be on a part of a control, such as a radio group's item.
std::string_view DesktopWindow::focusedControl() const {
  // Climbs from the focused widget through its parents until one is a known control, so a radio
  // button leads to its group. Reaching the window or finding no focus gives an empty name.
  for (const QWidget* widget = focusWidget(); widget != nullptr && widget != this;
       widget = widget->parentWidget()) {
    const auto found = controls_.find(widget->objectName().toStdString());
    // Returns the map's own key, not the temporary string used for the search, so the view stays
    // valid as long as the entry does.
    if (found != controls_.end()) return found->first;
  }
  return {};
}

void DesktopWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The event carries only the client size, so the outer size is worked out afresh.
  outerSizeChanged(outerSize());
}

}  // namespace ct
