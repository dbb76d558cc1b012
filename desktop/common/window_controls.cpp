/*
 * Keeps a radio group's items in a QButtonGroup whose ids are the item indexes, so selection,
 * lookup and placement all go by id, and places them afresh on each resize. The colour functions
 * change a widget's own palette.
 */
#include "desktop/common/window_controls.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QPalette>
#include <QRadioButton>

#include "common/ui/radio_items.h"

namespace ct {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns,
                       QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this)), columns_(columns) {
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    buttons_->addButton(button, i);
  }
  buttons_->setExclusive(true);
  // idClicked follows a user's click but not setChecked, so setItemIndex sends no itemClicked.
  connect(buttons_, &QButtonGroup::idClicked, this, [this](int) { emit itemClicked(); });
}

int RadioGroup::itemIndex() const {
  // Gives -1 while no item is checked.
  return buttons_->checkedId();
}

void RadioGroup::setItemIndex(int index) {
  // An index without a button, such as -1, leaves the selection as it was.
  if (QAbstractButton* button = buttons_->button(index)) button->setChecked(true);
}

QWidget* RadioGroup::itemButton(int index) const {
  return buttons_->button(index);
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  placeItems();
}

// Items share the box below the caption, which is as tall as a line of the group's font.
void RadioGroup::placeItems() {
  const QList<QAbstractButton*> items = buttons_->buttons();
  if (items.isEmpty()) return;
  const RadioItemGrid grid{width(), height(), columns_, static_cast<int>(items.size()),
                           QFontMetrics(font()).height()};
  for (int i = 0; i < items.size(); ++i) {
    const Rect place = RadioItemRect(grid, i);
    // Ids run from 0 to the item count less one, so each lookup finds its button.
    buttons_->button(i)->setGeometry(place.left, place.top, place.width, place.height);
  }
}

void setBackgroundColour(QWidget* widget, QRgb colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, QColor::fromRgb(colour));
  palette.setColor(QPalette::Button, QColor::fromRgb(colour));
  widget->setPalette(palette);
  // Without this a child widget may leave its background unpainted and the Window colour unseen.
  widget->setAutoFillBackground(true);
}

void setTextColour(QWidget* widget, QRgb colour) {
  QPalette palette = widget->palette();
  // Labels, buttons and edit fields take their text colour from different roles.
  palette.setColor(QPalette::WindowText, QColor::fromRgb(colour));
  palette.setColor(QPalette::ButtonText, QColor::fromRgb(colour));
  palette.setColor(QPalette::Text, QColor::fromRgb(colour));
  widget->setPalette(palette);
}

}  // namespace ct
