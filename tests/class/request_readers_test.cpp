// What the class server reads of a request: each body refused with the one line the tools
// would give for its fault (a setting's through the model's schema), or read into the
// request; join codes as students type them; keys and tokens.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "class/activities.h"
#include "class/class_codes.h"
#include "class/request_readers.h"
#include "organisation/model/settings.h"
#include "perception/model/settings.h"

namespace ct::classroom {
namespace {

// One body and the exact line that must refuse it, shared by the tables for starts, joins and
// runs. The name becomes part of the test's name, so it must be unique in its table and hold only
// letters, digits or underscores.
struct RefusedCase {
  const char* name;
  std::string body;
  std::string refusal;
};

// Where a line is built with Refusal, the reader must pass on the setting's own words unchanged;
// where it is spelled out, the wording itself is fixed here. Days of 0 and 31 lie just outside 1
// to 30. The last body is one byte over the limit and all blanks, which is not JSON either, so its
// line shows that the size is checked before the text is parsed.
const std::vector<RefusedCase> kRefusedStarts = {
    {"NotJson", "{activity",
     "request: is not JSON text; allowed: a JSON object of a class's start"},
    {"NotAnObject", "[1]",
     "request: is not a JSON object; allowed: a JSON object of a class's start"},
    {"AFieldOfNoStart", R"({"activity":"clarvel-predict","teacher":"me"})",
     "request: 'teacher' is not a field of a class's start; allowed: activity, groups, days"},
    {"NoActivity", "{}",
     "activity: is missing; allowed: clarvel-predict, clarvel-split, tamsel1-pool, tamsel1-split"},
    {"AnActivityOfNone", R"({"activity":"chess"})",
     "activity: 'chess' is not allowed; allowed: clarvel-predict, clarvel-split, tamsel1-pool, "
     "tamsel1-split"},
    {"AnActivityAsANumber", R"({"activity":3})",
     "activity: is not a text; allowed: clarvel-predict, clarvel-split, tamsel1-pool, "
     "tamsel1-split"},
    {"ABiasTheSchemaRefuses", R"({"activity":"clarvel-predict","groups":[{"bias":"7%"}]})",
     organisation::kBiasSetting.Refusal("bias", "7%")},
    {"AShapeTheSchemaRefuses", R"({"activity":"clarvel-split","groups":[{},{"shape":"circle"}]})",
     organisation::kShapeSetting.Refusal("shape", "circle")},
    // The schema takes head-counts, the window only its two shapes.
    {"AShapeTheWindowDoesNotOffer",
     R"({"activity":"clarvel-split","groups":[{},{"shape":"178/178/178/178/178/178/178/178"}]})",
     "shape: '178/178/178/178/178/178/178/178' is not one the program's window offers; allowed: "
     "pyramid or rectangle"},
    // The schema takes any percentage, the window only its four.
    {"ARateTheWindowDoesNotOffer", R"({"activity":"tamsel1-pool","groups":[{"rate":"30%"}]})",
     "rate: '30%' is not one the program's window offers; allowed: 5%, 10%, 20% or 40%"},
    {"ASettingThePageDoesNotShow",
     R"({"activity":"clarvel-predict","groups":[{"turnover":"0.5"}]})",
     "groups: 'turnover' is not a setting of this activity's page; allowed: shape, bias"},
    {"TheRunsOfTamsel1AreNotTheTeachers", R"({"activity":"tamsel1-pool","groups":[{"runs":"5"}]})",
     "groups: 'runs' is not a setting of this activity's page; allowed: rate, dist"},
    {"TooFewGroupsForASplit", R"({"activity":"clarvel-split","groups":[{}]})",
     "groups: is not a list of 2; allowed: one object of settings for each group of the "
     "activity, 2 in all"},
    {"ASettingAsANumber", R"({"activity":"clarvel-predict","groups":[{"bias":5}]})",
     "bias: is not a text; allowed: the setting's value"},
    {"NoDays", R"({"activity":"clarvel-predict","days":"0"})",
     kKeepDaysSetting.Refusal("days", "0")},
    {"TooManyDays", R"({"activity":"clarvel-predict","days":"31"})",
     kKeepDaysSetting.Refusal("days", "31")},
    {"DaysAsANumber", R"({"activity":"clarvel-predict","days":7})",
     "days: is not a text; allowed: a whole number from 1 to 30"},
    {"ABodyTooLarge", std::string(kBodyLimit + 1, ' '),
     "request: has 4097 bytes; allowed: at most 4096"},
};

class RefusedStartTest : public ::testing::TestWithParam<RefusedCase> {};

// The ASSERT ends the test if the body was read after all, so a refusal is asked for only where
// there is one.
TEST_P(RefusedStartTest, IsRefusedWithItsLine) {
  const auto read = ReadStart(GetParam().body);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.refusal(), GetParam().refusal);
}

// The function turns a case's name into the test's, as in
// Starts/RefusedStartTest.IsRefusedWithItsLine/NotJson; without it the cases would only be
// numbered.
INSTANTIATE_TEST_SUITE_P(Starts, RefusedStartTest, ::testing::ValuesIn(kRefusedStarts),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the activity is sent, so the rest must be filled in: two groups with biases of 1% and 5%,
// and 7 days. Turnover is there too, at 0.15, although the table above refuses it as a field sent
// for clarvel-predict: a group holds more settings than the page shows.
TEST(StartTest, TheActivitysGroupsWhereTheTeacherGivesNoneEveryFieldRead) {
  const auto read = ReadStart(R"({"activity":"clarvel-split"})");
  ASSERT_TRUE(read.ok()) << read.refusal();
  ASSERT_EQ(read.value().groups.size(), 2u);
  EXPECT_EQ(read.value().groups[0].at("bias"), "1%");
  EXPECT_EQ(read.value().groups[1].at("bias"), "5%");
  EXPECT_EQ(read.value().groups[1].at("shape"), "pyramid");
  EXPECT_EQ(read.value().groups[1].at("turnover"), "0.15");
  EXPECT_EQ(read.value().keepDays, 7);
}

// The teacher's rate and dist are taken over, while runs comes from the activity; sent by the
// teacher, it is refused in the table above. The days are a text, and the blank in " 3" does not
// stop it from being read as 3.
TEST(StartTest, TheTeachersSettingsAndTheActivitysFixedOnes) {
  const auto read = ReadStart(
      R"({"activity":"tamsel1-pool","groups":[{"rate":"40%","dist":"skew"}],"days":" 3"})");
  ASSERT_TRUE(read.ok()) << read.refusal();
  const SettingTexts& group = read.value().groups.front();
  EXPECT_EQ(group.at("rate"), "40%");
  EXPECT_EQ(group.at("dist"), "skew");
  EXPECT_EQ(group.at("runs"), "1");  // one Tamsel1 run a student
  EXPECT_EQ(read.value().keepDays, 3);
}

// The long nickname has 25 letters, one over the limit. The escapes for the new line and for
// U+202E, which reverses the direction of text, reach the reader as JSON escapes, so the check
// must look at the decoded text. Each such character is echoed as one question mark, so the
// refusal does not carry it on.
const std::vector<RefusedCase> kRefusedJoins = {
    {"AFieldOfNoJoin", R"({"name":"Ann"})",
     "request: 'name' is not a field of a join; allowed: nickname"},
    {"ANicknameTooLong", R"({"nickname":"abcdefghijklmnopqrstuvwxy"})",
     "nickname: 'abcdefghijklmnopqrstuvwxy' is too long; allowed: up to 24 characters, none of "
     "them a control character, or none at all"},
    {"ANewLine", R"({"nickname":"Ann\nBob"})",
     "nickname: 'Ann?Bob' is not allowed; allowed: up to 24 characters, none of them a control "
     "character, or none at all"},
    {"AMarkThatTurnsTextAround", "{\"nickname\":\"Ann\\u202e\"}",
     "nickname: 'Ann?' is not allowed; allowed: up to 24 characters, none of them a control "
     "character, or none at all"},
    {"ANicknameAsANumber", R"({"nickname":7})", "nickname: is not a text; allowed: a text"},
};

class RefusedJoinTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedJoinTest, IsRefusedWithItsLine) {
  const auto read = ReadJoin(GetParam().body);
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.refusal(), GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(Joins, RefusedJoinTest, ::testing::ValuesIn(kRefusedJoins),
                         [](const auto& info) { return std::string(info.param.name); });

// The wide nickname is 24 characters but 48 bytes, so a limit counted in bytes would refuse it.
// Blanks around a name are cut off, and a body without a nickname is read as an empty one, not
// refused.
TEST(JoinTest, ANicknameTrimmedCountedInCharactersOrNone) {
  // 24 characters of two bytes each.
  const std::string zoes =
      "\xc3\xab\xc3\xab\xc3\xab\xc3\xab\xc3\xab\xc3\xab\xc3\xab\xc3\xab"
      "\xc3\xab\xc3\xab\xc3\xab\xc3\xab\xc3\xab\xc3\xab\xc3\xab\xc3\xab"
      "\xc3\xab\xc3\xab\xc3\xab\xc3\xab\xc3\xab\xc3\xab\xc3\xab\xc3\xab";
  const auto wide = ReadJoin(R"({"nickname":")" + zoes + "\"}");
  ASSERT_TRUE(wide.ok()) << wide.refusal();
  EXPECT_EQ(wide.value().nickname, zoes);
  const auto trimmed = ReadJoin(R"({"nickname":"  Ann  "})");
  ASSERT_TRUE(trimmed.ok());
  EXPECT_EQ(trimmed.value().nickname, "Ann");
  const auto none = ReadJoin("{}");
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(none.value().nickname, "");
}

// The activity whose page shows shape and bias and which asks for a prediction; the tests of
// predictions and runs read against it. The result of FindActivity is dereferenced at once, so the
// code must be one that it knows.
const Activity& Predicting() {
  return *FindActivity("clarvel-predict");
}

// The activity's own prediction setting decides: " 12.5" is read as 12.5 despite its blank, and
// "101" is refused in that setting's words. The last activity has no prediction to ask for, so
// even a well-formed "12" is refused.
TEST(PredictionTest, ReadThroughTheActivitysTable) {
  const auto read = ReadPrediction(R"({"prediction":" 12.5"})", Predicting());
  ASSERT_TRUE(read.ok()) << read.refusal();
  EXPECT_EQ(read.value().prediction, 12.5);
  const auto high = ReadPrediction(R"({"prediction":"101"})", Predicting());
  ASSERT_FALSE(high.ok());
  EXPECT_EQ(high.refusal(), Predicting().prediction->Refusal("prediction", "101"));
  const auto none = ReadPrediction(R"({"prediction":"12"})", *FindActivity("tamsel1-pool"));
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.refusal(), "prediction: this activity asks for none");
}

// A page sends what it ran, not what came out, so a result such as 'women' is refused as an
// unknown field. The seed 18446744073709551616 is 2 to the power of 64, one more than 64 bits
// hold, and must be refused instead of wrapping round to 0. Two of the bodies leave out the
// settings and are still refused for their seed or prediction, so missing settings are not the
// fault reported.
const std::vector<RefusedCase> kRefusedRuns = {
    {"AResultFromThePage", R"({"settings":{},"seed":"7","women":3})",
     "request: 'women' is not a field of a run; allowed: settings, seed, prediction"},
    {"NoSeed", R"({"settings":{}})",
     "seed: is missing; allowed: a whole number from 0 to 18446744073709551615"},
    {"ASeedTooLarge", R"({"seed":"18446744073709551616"})",
     kSeedSetting.Refusal("seed", "18446744073709551616")},
    {"ABiasTheSchemaRefuses", R"({"settings":{"bias":"-1"},"seed":"7"})",
     organisation::kBiasSetting.Refusal("bias", "-1")},
    {"ASettingThePageDoesNotShow", R"({"settings":{"turnover":"0.2"},"seed":"7"})",
     "settings: 'turnover' is not a setting of this activity's page; allowed: shape, bias"},
    {"APredictionOutOfRange", R"({"seed":"7","prediction":"-3"})",
     FindActivity("clarvel-predict")->prediction->Refusal("prediction", "-3")},
};

class RefusedRunTest : public ::testing::TestWithParam<RefusedCase> {};

// All the runs are read against the one predicting activity, so a new case must expect its fields:
// shape, bias and a prediction.
TEST_P(RefusedRunTest, IsRefusedWithItsLine) {
  const auto read = ReadSubmission(GetParam().body, Predicting());
  ASSERT_FALSE(read.ok());
  EXPECT_EQ(read.refusal(), GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(Runs, RefusedRunTest, ::testing::ValuesIn(kRefusedRuns),
                         [](const auto& info) { return std::string(info.param.name); });

// The largest seed must come through digit for digit, which a floating-point number on the way
// would not allow. The page sends two settings and the reader adds the others, such as turnover at
// 0.15, so the run is described in full. The prediction arrives as a text and is kept as a number.
TEST(RunTest, TheSettingsAndSeedThePageRanWithEveryFieldRead) {
  const auto read = ReadSubmission(
      R"({"settings":{"shape":"rectangle","bias":"1%"},"seed":"18446744073709551615","prediction":"30"})",
      Predicting());
  ASSERT_TRUE(read.ok()) << read.refusal();
  EXPECT_EQ(read.value().seed, 18446744073709551615ull);
  EXPECT_EQ(read.value().settings.at("shape"), "rectangle");
  EXPECT_EQ(read.value().settings.at("bias"), "1%");
  EXPECT_EQ(read.value().settings.at("turnover"), "0.15");
  EXPECT_EQ(read.value().prediction, 30.0);
}

// One opening message of a live channel. An empty refusal means that the message must be read;
// only then is the teacher mark compared, so refused cases leave it at false.
struct LiveCase {
  const char* name;
  std::string message;
  std::string refusal;  // empty: read
  bool teacher = false;
};

// A key opens the channel as the teacher and a token as a student; both together are refused,
// since they would not say which. Capital hexadecimal digits are refused as well. The message that
// is too large is not JSON either, so the line about its size shows that the length is checked
// before parsing.
const std::vector<LiveCase> kLiveOpenings = {
    {"AKey", R"({"key":"0123456789abcdef0123456789abcdef"})", "", true},
    {"AToken", R"({"token":"0123456789abcdef0123456789abcdef"})", "", false},
    {"BothAtOnce",
     R"({"key":"0123456789abcdef0123456789abcdef","token":"0123456789abcdef0123456789abcdef"})",
     "message: holds no key or token; allowed: one of key or token"},
    {"AKeyTooShort", R"({"key":"0123"})",
     "key: is not a key or token; allowed: 32 hexadecimal digits"},
    {"CapitalDigits", R"({"token":"0123456789ABCDEF0123456789ABCDEF"})",
     "token: is not a key or token; allowed: 32 hexadecimal digits"},
    {"NotJson", "hello",
     "request: is not JSON text; allowed: a JSON object of a live channel's opening"},
    {"TooLarge", std::string(kMessageLimit + 1, 'x'),
     "message: has 1025 bytes; allowed: at most 1024"},
};

class LiveOpeningTest : public ::testing::TestWithParam<LiveCase> {};

// The key and the token that are read have the same 32 digits, so one expected secret serves both
// and only the teacher mark tells them apart.
TEST_P(LiveOpeningTest, IsReadOrRefused) {
  const auto read = ReadLive(GetParam().message);
  if (GetParam().refusal.empty()) {
    ASSERT_TRUE(read.ok()) << read.refusal();
    EXPECT_EQ(read.value().teacher, GetParam().teacher);
    EXPECT_EQ(read.value().secret, "0123456789abcdef0123456789abcdef");
  } else {
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.refusal(), GetParam().refusal);
  }
}

INSTANTIATE_TEST_SUITE_P(Openings, LiveOpeningTest, ::testing::ValuesIn(kLiveOpenings),
                         [](const auto& info) { return std::string(info.param.name); });

struct CodeCase {
  const char* name;
  std::string typed;
  std::string code;  // empty: refused
};

// Blanks, hyphens and small letters are forgiven: " k7qm x3hp " becomes K7QMX3HP. What is left
// must be 8 characters of the alphabet, so 7 or 9 are refused. A zero is refused and not changed
// into a similar letter, and a slash does not pass as a separator.
const std::vector<CodeCase> kTypedCodes = {
    {"AsShown", "K7QM-X3HP", "K7QMX3HP"},
    {"SmallLettersAndSpaces", " k7qm x3hp ", "K7QMX3HP"},
    {"WithoutTheHyphen", "K7QMX3HP", "K7QMX3HP"},
    {"ALetterOLikeZero", "K7QM-X3H0", ""},
    {"TooShort", "K7QM-X3H", ""},
    {"TooLong", "K7QM-X3HPP", ""},
    {"Empty", "", ""},
    {"ASlash", "K7QM/X3HP", ""},
};

class TypedCodeTest : public ::testing::TestWithParam<CodeCase> {};

// The refusal repeats the code as typed, with its hyphen or slash, and not the tidied form, so the
// expected line is built from the typed text through Echoed.
TEST_P(TypedCodeTest, IsTheCodeKeptOrRefused) {
  const auto read = ReadCode(GetParam().typed);
  if (GetParam().code.empty()) {
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.refusal(), "code: '" + Echoed(GetParam().typed) +
                                  "' is not allowed; allowed: 8 letters and digits as the "
                                  "teacher's page shows them, such as K7QM-X3HP");
  } else {
    ASSERT_TRUE(read.ok()) << read.refusal();
    EXPECT_EQ(read.value(), GetParam().code);
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, TypedCodeTest, ::testing::ValuesIn(kTypedCodes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SecretsTest, CodesAndSecretsAreOfTheirAlphabetsAndDiffer) {
  const std::string code = NewJoinCode();
  ASSERT_EQ(code.size(), kCodeLength);
  for (const char c : code)
    EXPECT_NE(kCodeAlphabet.find(c), std::string::npos) << c;
  // What the teacher's page shows must lead back to the code that is kept, or no student could
  // join by copying it.
  EXPECT_EQ(TypedCode(ShownCode(code)), code);
  const std::string key = NewSecret();
  EXPECT_TRUE(IsSecret(key));
  EXPECT_NE(key, NewSecret());
  EXPECT_TRUE(SameSecret(key, key));
  std::string other = key;
  // Only the last digit is changed, so a comparison that stops early would miss it. Choosing
  // between 0 and 1 makes sure that the digit differs and stays hexadecimal.
  other.back() = other.back() == '0' ? '1' : '0';
  EXPECT_FALSE(SameSecret(key, other));
  // A secret of 31 digits against one of 32: different lengths must compare as different.
  EXPECT_FALSE(SameSecret(key, key.substr(1)));
}

// If the letters are drawn evenly, a given one is missing from all 1600 with a chance of
// (30/31)^1600, about 1.6e-23, so a failure points to the drawing and not to bad luck.
TEST(SecretsTest, EveryLetterOfTheCodesAlphabetIsDrawn) {
  // 200 codes hold 1600 letters: each of the 31 is all but certain to appear.
  std::string seen;
  for (int i = 0; i < 200; ++i)
    seen += NewJoinCode();
  for (const char c : kCodeAlphabet)
    EXPECT_NE(seen.find(c), std::string::npos) << c;
}

// The refused headers are an empty one, the scheme without a secret, another scheme, and a secret
// one digit short. All get the same line, which does not repeat the header, so a mistyped secret
// is not echoed.
TEST(BearerTest, ASecretOrTheLineThatRefusesIt) {
  const auto read = ReadBearer("Bearer 0123456789abcdef0123456789abcdef");
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value(), "0123456789abcdef0123456789abcdef");
  for (const char* header : {"", "Bearer", "Basic 0123456789abcdef0123456789abcdef",
                             "Bearer 0123456789abcdef0123456789abcde"}) {
    const auto refused = ReadBearer(header);
    ASSERT_FALSE(refused.ok()) << header;
    EXPECT_EQ(refused.refusal(),
              "authorization: is not a key or token; allowed: Bearer and 32 hexadecimal digits");
  }
}

TEST(EchoedTest, ControlCharactersAndBrokenBytesShownAsQuestionMarksAndCut) {
  // The literal is split because a hexadecimal escape takes in all the hexadecimal digits after
  // it: unsplit, the c would become part of the escape.
  EXPECT_EQ(Echoed("a\tb\x7f"
                   "c"),
            "a?b?c");
  // Neither byte can occur in UTF-8, and each becomes a question mark of its own.
  EXPECT_EQ(Echoed("\xff\xfe"), "??");
  // Of 50 characters the first 40 are kept and three dots added, which bounds how much of a long
  // input a refusal repeats.
  EXPECT_EQ(Echoed(std::string(50, 'x')), std::string(40, 'x') + "...");
}

}  // namespace
}  // namespace ct::classroom
