#include "desktop/common/qt_fonts.h"

#include <optional>

#include <QString>

#include "common/ui/font_faces.h"

namespace ct {

namespace {

QString qtString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QFont windowsFont(std::string_view face, int pixelHeight, bool bold, bool italic) {
  const std::optional<FaceStandIn> standIn = StandInFor(face);
  QFont font(qtString(InstalledFamily(face)));
  // Sizing in pixels, not points, keeps the text height independent of the screen's DPI.
  font.setPixelSize(pixelHeight);
  font.setItalic(italic);
  if (standIn && standIn->heaviest) {
    font.setWeight(QFont::Black);
  } else {
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
  }
  const QFont::StyleHint hint =
      !standIn ? QFont::AnyStyle : (standIn->serif ? QFont::Serif : QFont::SansSerif);
  font.setStyleHint(hint, QFont::NoFontMerging);
  return font;
}

QFont windowDefaultFont() {
  return windowsFont({}, kDefaultFontPixels, false);
}

QFont fontOf(const FontSpec& font) {
  return windowsFont(font.face, font.pixelHeight, font.bold, font.italic);
}

}  // namespace ct
