// Controls of the three windows as the layouts describe them: a radio group with items in
// columns and an item index, static texts and labels with their own colours, buttons with
// a picture, a raised panel. Each is a plain Qt widget placed at a fixed position.
#pragma once

#include <QGroupBox>
#include <QIcon>
#include <QRect>
#include <QRgb>
#include <QStringList>

class QButtonGroup;
class QFrame;
class QLabel;
class QPushButton;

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

enum class Bevel { None, Raised };

// A static text or label: caption on its own background colour, optionally in a raised
// one-pixel frame.
QLabel* makeStaticText(QWidget* parent, const QString& caption, const QRect& geometry,
                       const QFont& font, QRgb textColour, QRgb background,
                       Bevel bevel = Bevel::None, Qt::Alignment alignment = Qt::AlignLeft);

// A push button with the given caption, font and (optional) picture.
QPushButton* makeButton(QWidget* parent, const QString& caption, const QRect& geometry,
                        const QFont& font, QRgb textColour, const QIcon& picture = {});

// A panel with raised bevels, drawn in the given colour.
QFrame* makePanel(QWidget* parent, const QRect& geometry, QRgb colour, bool outerAndInnerBevel);

}  // namespace ct
