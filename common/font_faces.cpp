/*
 * Chooses the font for a requested face from one constant table, which gives the installed family,
 * a style hint and whether the face is a black weight. windowsFont takes the family through
 * installedFamily and looks the row up itself for hint and weight. The default font is windowsFont
 * with an empty face.
 */
#include "common/font_faces.h"

#include <array>
#include <string_view>

namespace ct {

namespace {

struct FaceStandIn {
  std::u16string_view face;
  std::u16string_view family;
  QFont::StyleHint hint;
  bool heaviest;  // the face is a black weight of its family
};

constexpr std::u16string_view kDefaultFamily = u"Liberation Sans";

// Rows match on the whole name, case and full-width letters included, so "Arial" never catches
// "Arial Black" and the order of the rows is free.
constexpr std::array kStandIns{
    FaceStandIn{u"ＭＳ Ｐゴシック", u"IPAPGothic", QFont::SansSerif, false},
    FaceStandIn{u"ＭＳ ゴシック", u"IPAGothic", QFont::SansSerif, false},
    FaceStandIn{u"Times New Roman", u"Liberation Serif", QFont::Serif, false},
    FaceStandIn{u"Arial Black", kDefaultFamily, QFont::SansSerif, true},
    FaceStandIn{u"Arial", kDefaultFamily, QFont::SansSerif, false},
    FaceStandIn{u"MS Sans Serif", kDefaultFamily, QFont::SansSerif, false},
    FaceStandIn{u"Tahoma", kDefaultFamily, QFont::SansSerif, false},
};

// The pointer is into the constant table, so it stays valid; null means the face has no row.
const FaceStandIn* findStandIn(const QString& face) {
  for (const FaceStandIn& standIn : kStandIns) {
    if (face == QStringView(standIn.face.data(), static_cast<qsizetype>(standIn.face.size()))) {
      return &standIn;
    }
  }
  return nullptr;
}

QString toQString(std::u16string_view text) {
  return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

}  // namespace

QString installedFamily(const QString& face) {
  if (face.isEmpty()) return toQString(kDefaultFamily);
  const FaceStandIn* standIn = findStandIn(face);
  return standIn != nullptr ? toQString(standIn->family) : face;
}

QFont windowsFont(const QString& face, int pixelHeight, bool bold, bool italic) {
  // An empty face has no row of its own, so it borrows one with the same default family, which
  // gives it the sans-serif hint.
  const FaceStandIn* standIn =
      face.isEmpty() ? findStandIn(QStringLiteral("MS Sans Serif")) : findStandIn(face);
  QFont font(installedFamily(face));
  font.setPixelSize(pixelHeight);
  font.setItalic(italic);
  // "Arial Black" shares its family with "Arial", so only the weight tells them apart; bold is
  // ignored here.
  if (standIn != nullptr && standIn->heaviest) {
    font.setWeight(QFont::Black);
  } else {
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
  }
  font.setStyleHint(standIn != nullptr ? standIn->hint : QFont::AnyStyle, QFont::NoFontMerging);
  return font;
}

QFont windowDefaultFont() {
  return windowsFont(QString(), kDefaultFontPixels, false);
}

}  // namespace ct
