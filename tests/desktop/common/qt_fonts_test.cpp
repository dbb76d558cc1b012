// The faces the layouts and charts ask for resolve to installed families in Qt.
#include "desktop/common/qt_fonts.h"

#include <QFontInfo>
#include <QString>

#include <gtest/gtest.h>

namespace {

// Asks for fonts by Windows face name and checks both the request and its result. QFont reports
// what was asked for, while QFontInfo reports what Qt matched on this machine, so the checks
// through QFontInfo depend on the installed fonts.
struct FaceCase {
  const char* face;  // UTF-8
  const char* family;
};

class FontFaces : public testing::TestWithParam<FaceCase> {};

TEST_P(FontFaces, ResolvesToTheInstalledStandIn) {
  const QString family = QString::fromUtf8(GetParam().family);
  const QFont font = ct::windowsFont(GetParam().face, 13, true);
  EXPECT_EQ(font.pixelSize(), 13);
  // Needed because font.family() would return the requested name even if no such family were
  // installed.
  const QFontInfo resolved(font);
  EXPECT_EQ(resolved.family(), family) << "asked for " << GetParam().face;
  EXPECT_EQ(resolved.pixelSize(), 13);
}

INSTANTIATE_TEST_SUITE_P(Layouts, FontFaces,
                         testing::Values(FaceCase{"ＭＳ Ｐゴシック", "IPAPGothic"},
                                         FaceCase{"ＭＳ ゴシック", "IPAGothic"},
                                         FaceCase{"Times New Roman", "Liberation Serif"},
                                         FaceCase{"Arial Black", "Liberation Sans"},
                                         FaceCase{"MS Sans Serif", "Liberation Sans"},
                                         FaceCase{"", "Liberation Sans"}));

TEST(FontFaceStyle, ArialBlackIsTheHeaviestWeightEvenWhenNotBold) {
  EXPECT_EQ(ct::windowsFont("Arial Black", 19, false).weight(), QFont::Black);
  EXPECT_EQ(ct::windowsFont("Times New Roman", 11, true).weight(), QFont::Bold);
  EXPECT_EQ(ct::windowsFont("Times New Roman", 11, false).weight(), QFont::Normal);
  EXPECT_TRUE(ct::windowsFont("Arial Black", 13, false, true).italic());
}

TEST(FontFaceStyle, WindowDefaultFontIsElevenPixelLiberationSans) {
  const QFontInfo resolved(ct::windowDefaultFont());
  EXPECT_EQ(resolved.family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(resolved.pixelSize(), 11);
  EXPECT_FALSE(resolved.bold());
}

TEST(FontFaceStyle, FaceWithoutStandInIsAskedForAsItIs) {
  // Reads the requested family, not the resolved one, so this holds even where Liberation Mono is
  // not installed.
  EXPECT_EQ(ct::windowsFont("Liberation Mono", 11, false).family(),
            QStringLiteral("Liberation Mono"));
}

TEST(FontFaceStyle, LayoutFontsKeepTheirSizeAndStyle) {
  // The colour has no counterpart in a QFont, so only face, size and weight are compared.
  const QFont font = ct::fontOf({"ＭＳ ゴシック", 13, true, false, ct::clNavy});
  EXPECT_EQ(font.family(), QStringLiteral("IPAGothic"));
  EXPECT_EQ(font.pixelSize(), 13);
  EXPECT_EQ(font.weight(), QFont::Bold);
}

}  // namespace
