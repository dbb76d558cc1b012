// The one control of the windows that Qt has no widget for: a radio group with items in
// columns and an item index; and the colours of a control as the layouts give them.
#pragma once

#include <QGroupBox>
#include <QRgb>
#include <QStringList>

class QButtonGroup;

namespace ct {

// A group box whose items are radio buttons laid out in columns, top to bottom then left
// to right, with the selected item's index; itemClicked is the group's click, sent when
// the user picks an item.
class RadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent);

  int itemIndex() const;
  void setItemIndex(int index);
  QWidget* itemButton(int index) const;

 signals:
  void itemClicked();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeItems();

  QButtonGroup* buttons_;
  int columns_;
};

void setBackgroundColour(QWidget* widget, QRgb colour);
void setTextColour(QWidget* widget, QRgb colour);

}  // namespace ct
