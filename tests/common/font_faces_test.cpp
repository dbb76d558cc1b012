// The faces the layouts and charts ask for resolve to installed families.
#include "common/font_faces.h"

#include <QFontInfo>
#include <QString>

#include <gtest/gtest.h>

namespace {

// Both strings are decoded with QString::fromUtf8, so this source must stay UTF-8: the first two
// faces hold Japanese characters.
struct FaceCase {
  const char* face;  // UTF-8
  const char* family;
};

class FontFaces : public testing::TestWithParam<FaceCase> {};

TEST_P(FontFaces, ResolvesToTheInstalledStandIn) {
  const QString face = QString::fromUtf8(GetParam().face);
  const QString family = QString::fromUtf8(GetParam().family);
  // The name mapping is checked first, so a failure further down points to the font system and not
  // to the mapping.
  EXPECT_EQ(ct::installedFamily(face), family);
  const QFont font = ct::windowsFont(face, 13, true);
  EXPECT_EQ(font.pixelSize(), 13);
  // A QFont only repeats what was asked for; QFontInfo tells what Qt really picked, so this part
  // fails on a machine without the family.
  const QFontInfo resolved(font);
  EXPECT_EQ(resolved.family(), family) << "asked for " << GetParam().face;
  EXPECT_EQ(resolved.pixelSize(), 13);
}

// Several faces may share one family, and the empty face has one too: it gives Liberation Sans.
INSTANTIATE_TEST_SUITE_P(Layouts, FontFaces,
                         testing::Values(FaceCase{"ＭＳ Ｐゴシック", "IPAPGothic"},
                                         FaceCase{"ＭＳ ゴシック", "IPAGothic"},
                                         FaceCase{"Times New Roman", "Liberation Serif"},
                                         FaceCase{"Arial Black", "Liberation Sans"},
                                         FaceCase{"MS Sans Serif", "Liberation Sans"},
                                         FaceCase{"", "Liberation Sans"}));

// Arial Black is heavy by its face, so it is Black with bold false; Times New Roman follows the
// bold argument.
TEST(FontFaceStyle, ArialBlackIsTheHeaviestWeightEvenWhenNotBold) {
  EXPECT_EQ(ct::windowsFont(QStringLiteral("Arial Black"), 19, false).weight(), QFont::Black);
  EXPECT_EQ(ct::windowsFont(QStringLiteral("Times New Roman"), 11, true).weight(), QFont::Bold);
  EXPECT_EQ(ct::windowsFont(QStringLiteral("Times New Roman"), 11, false).weight(), QFont::Normal);
  EXPECT_TRUE(ct::windowsFont(QStringLiteral("Arial Black"), 13, false, true).italic());
}

TEST(FontFaceStyle, WindowDefaultFontIsElevenPixelLiberationSans) {
  const QFontInfo resolved(ct::windowDefaultFont());
  EXPECT_EQ(resolved.family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(resolved.pixelSize(), 11);
  EXPECT_FALSE(resolved.bold());
}

// An unmapped face comes back under its own name, unlike the empty one.
TEST(FontFaceStyle, FaceWithoutStandInIsKept) {
  EXPECT_EQ(ct::installedFamily(QStringLiteral("Liberation Mono")),
            QStringLiteral("Liberation Mono"));
}

}  // namespace
