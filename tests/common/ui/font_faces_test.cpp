// The faces the layouts and charts ask for, and the installed families that show them: one
// table for every front end.
#include "common/ui/font_faces.h"

#include <gtest/gtest.h>

namespace {

struct FaceCase {
  const char* face;  // UTF-8
  const char* family;
  bool serif;
  bool heaviest;
};

class FontFaces : public testing::TestWithParam<FaceCase> {};

// The ASSERT ends the test before an empty result could be dereferenced. InstalledFamily is
// checked beside StandInFor because both must name the same family.
TEST_P(FontFaces, StandInIsTheInstalledFamily) {
  const FaceCase& c = GetParam();
  const auto standIn = ct::StandInFor(c.face);
  ASSERT_TRUE(standIn.has_value());
  EXPECT_EQ(standIn->family, c.family);
  EXPECT_EQ(standIn->serif, c.serif);
  EXPECT_EQ(standIn->heaviest, c.heaviest);
  EXPECT_EQ(ct::InstalledFamily(c.face), c.family);
}

// Arial Black and MS Sans Serif share a family and differ only in the heaviest flag, so the family
// alone does not tell them apart.
INSTANTIATE_TEST_SUITE_P(Layouts, FontFaces,
                         testing::Values(FaceCase{"ＭＳ Ｐゴシック", "IPAPGothic", false, false},
                                         FaceCase{"ＭＳ ゴシック", "IPAGothic", false, false},
                                         FaceCase{"Times New Roman", "Liberation Serif", true,
                                                  false},
                                         FaceCase{"Arial Black", "Liberation Sans", false, true},
                                         FaceCase{"MS Sans Serif", "Liberation Sans", false, false},
                                         FaceCase{"", "Liberation Sans", false, false}));

TEST(FontFaces, FaceWithoutStandInIsKept) {
  EXPECT_FALSE(ct::StandInFor("Liberation Mono").has_value());
  EXPECT_EQ(ct::InstalledFamily("Liberation Mono"), "Liberation Mono");
}

}  // namespace
