// The characters each window draws, by face, as the site's fonts are cut down to them: texts
// that appear only at the end of a job, only after a radio item is picked or only in a chart
// are found, and a face holds no character it never draws.
#include "web/tools/drawn_texts.h"

#include <map>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

using ct::web::DrawnCharacters;
using ct::web::DrawnFace;

std::set<char32_t> CharactersOf(std::string_view text) {
  const std::vector<char32_t> points = ct::web::CodePoints(text);
  return {points.begin(), points.end()};
}

// The text's characters that the face does not hold.
std::string Missing(const DrawnCharacters& drawn, const DrawnFace& face, std::string_view text) {
  const auto found = drawn.find(face);
  std::string missing;
  for (const char c : text) {
    if (found == drawn.end() || !found->second.contains(static_cast<char32_t>(c))) missing += c;
  }
  return missing;
}

// Each program's record, made once: it runs a job for every combination of radio items.
const DrawnCharacters& Drawn(const std::string& program) {
  static std::map<std::string, DrawnCharacters> recorded;
  if (!recorded.contains(program)) recorded[program] = *ct::web::RecordDrawnTexts(program);
  return recorded.at(program);
}

const DrawnFace kDefaultFace{"Liberation Sans", 400, false, false};
const DrawnFace kChartFace{"Liberation Serif", 700, false, true};  // bold "Times New Roman"
const DrawnFace kGothicBold{"IPAPGothic", 700, false, false};
const DrawnFace kSubtitleFace{"Liberation Sans", 900, true, false};  // italic "Arial Black"

struct DrawnCase {
  std::string name;
  std::string program;
  DrawnFace face;
  std::string text;  // drawn in that face
};

class DrawnTexts : public ::testing::TestWithParam<DrawnCase> {};

TEST_P(DrawnTexts, TheFaceHoldsEveryCharacterOfTheText) {
  const DrawnCase& drawnCase = GetParam();
  EXPECT_EQ(Missing(Drawn(drawnCase.program), drawnCase.face, drawnCase.text), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawnTexts,
    ::testing::Values(DrawnCase{"ClarvelLogLines", "clarvel", kDefaultFace,
                                "Start of JobNormal End of Job"},
                      DrawnCase{"ClarvelStatusAtTheEndOfAJob", "clarvel", kGothicBold, "completed"},
                      DrawnCase{"ClarvelStatusAfterStop", "clarvel", kGothicBold, "stop"},
                      DrawnCase{"ClarvelCountersDigits", "clarvel", kDefaultFace, "0123456789"},
                      DrawnCase{"ClarvelRectangleChartTitle", "clarvel", kChartFace, ": Rectangle"},
                      DrawnCase{"ClarvelCaptionWithItsTypo", "clarvel", kGothicBold, "N perlaced"},
                      DrawnCase{"ClarvelTitleBar", "clarvel", ct::web::TitleBarFace(), "Clarvel"},
                      DrawnCase{"Tamsel2BimodalChartTitle", "tamsel2", kChartFace, ": Bimodal"},
                      DrawnCase{"Tamsel2MeasureNames", "tamsel2", kChartFace, "MPdVar"},
                      DrawnCase{"Tamsel1EndOfJob", "tamsel1", kDefaultFace, "Normal End of Job"}),
    [](const ::testing::TestParamInfo<DrawnCase>& info) { return info.param.name; });

// Clarvel's italic black face shows one caption and nothing else.
TEST(DrawnTexts, AFaceHoldsOnlyWhatItDraws) {
  const DrawnCharacters& drawn = Drawn("clarvel");
  ASSERT_TRUE(drawn.contains(kSubtitleFace));
  EXPECT_EQ(drawn.at(kSubtitleFace), CharactersOf("demo version"));
}

TEST(DrawnTexts, UnknownProgramHasNone) {
  EXPECT_FALSE(ct::web::RecordDrawnTexts("tamsel3").has_value());
}

TEST(CodePoints, DecodesUtf8AndMarksMalformedBytes) {
  EXPECT_EQ(ct::web::CodePoints("a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"),
            (std::vector<char32_t>{U'a', 0xe9, 0x20ac, 0x1f600}));
  EXPECT_EQ(ct::web::CodePoints("\xff"
                                "b\xe2\x82"),
            (std::vector<char32_t>{0xfffd, U'b', 0xfffd, 0xfffd}));
}

}  // namespace
