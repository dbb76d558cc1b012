// The browser module's reply text: structure and commas, strings, numbers, and a reply that
// does not fit reported instead of cut short.
#include "web/json_text.h"

#include <array>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace ct::web {
namespace {

TEST(JsonText, PutsCommasBetweenMembersAndItemsOnly) {
  std::array<char, 256> buffer{};
  JsonText reply(buffer);
  reply.beginObject();
  reply.key("periods");
  reply.number(46);
  reply.key("women");
  reply.beginArray();
  reply.number(279);
  reply.number(159);
  reply.endArray();
  reply.key("empty");
  reply.beginArray();
  reply.endArray();
  reply.key("nested");
  reply.beginArray();
  reply.beginObject();
  reply.key("a");
  reply.number(0.5);
  reply.endObject();
  reply.beginObject();
  reply.endObject();
  reply.endArray();
  reply.endObject();
  EXPECT_TRUE(reply.ok());
  EXPECT_EQ(reply.view(), R"({"periods":46,"women":[279,159],"empty":[],"nested":[{"a":0.5},{}]})");
  // EXPECT_STREQ stops at the first NUL, so this holds only if c_str() is terminated exactly where
  // view() ends.
  EXPECT_STREQ(reply.c_str(), std::string(reply.view()).c_str());
}

TEST(JsonText, EscapesQuotesBackslashesAndControlCharacters) {
  std::array<char, 64> buffer{};
  JsonText reply(buffer);
  reply.string("a\"b\\c\nd\x01");
  EXPECT_TRUE(reply.ok());
  EXPECT_EQ(reply.view(), R"("a\"b\\c\u000ad\u0001")");
}

TEST(JsonText, WritesWholeNumbersUpToSixtyFourBits) {
  std::array<char, 64> buffer{};
  JsonText reply(buffer);
  reply.beginArray();
  reply.number(std::numeric_limits<std::int64_t>::min());
  reply.number(-1);
  reply.endArray();
  EXPECT_EQ(reply.view(), "[-9223372036854775808,-1]");
}

// One character of the buffer is kept for the terminating NUL.
TEST(JsonText, ReportsAReplyThatDoesNotFitAndKeepsItTerminated) {
  std::array<char, 8> buffer{};
  // With no zero bytes left in the buffer beforehand, a NUL found later must have been written by
  // JsonText.
  buffer.fill('x');
  JsonText reply(buffer);
  reply.beginArray();
  reply.number(12345);  // "[12345" is 6 characters: fits with the NUL
  EXPECT_TRUE(reply.ok());
  reply.number(6);  // ",6" would need 9
  EXPECT_FALSE(reply.ok());
  // A length below 8 means the NUL lies inside the buffer, even after the number that did not fit.
  EXPECT_LT(std::string(reply.c_str()).size(), buffer.size());
}

TEST(JsonText, ANumberJsonCannotCarrySpoilsTheReply) {
  std::array<char, 64> buffer{};
  JsonText reply(buffer);
  reply.beginArray();
  reply.number(std::numeric_limits<double>::infinity());
  // Closing the array must not clear the failure: ok() is asked only after this further call.
  reply.endArray();
  EXPECT_FALSE(reply.ok());
}

TEST(JsonText, NestingTooDeepSpoilsTheReply) {
  std::array<char, 64> buffer{};
  JsonText reply(buffer);
  // Nine opening brackets fit easily in 64 characters, so the failure comes from the depth and not
  // from the buffer's size.
  for (int depth = 0; depth < 9; ++depth)
    reply.beginArray();
  EXPECT_FALSE(reply.ok());
}

}  // namespace
}  // namespace ct::web
