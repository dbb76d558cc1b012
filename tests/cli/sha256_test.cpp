// The digest a provenance record keeps of each output: SHA-256 of FIPS 180-4, on its published
// examples and on messages that end at each edge of a block (55, 56, 63 and 64 bytes: the
// length field fits in the last block or takes one more).
#include <string>

#include <gtest/gtest.h>

#include "cli/common/sha256.h"

namespace {

TEST(Sha256, GivesTheStandardsDigests) {
  std::string everyByte;
  for (int b = 0; b < 256; ++b)
    everyByte += static_cast<char>(b);
  const struct {
    const char* name;
    std::string message;
    const char* digest;
  } cases[] = {
      {"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"Abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"TwoBlocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"LengthFitsTheBlock", std::string(55, 'a'),
       "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {"LengthTakesAnotherBlock", std::string(56, 'a'),
       "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {"OneShortOfABlock", std::string(63, 'a'),
       "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {"OneBlock", std::string(64, 'a'),
       "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {"EveryByte", everyByte, "40aff2e9d2d8922e47afd4648e6967497158785fbd1da870e7110266bf944880"},
      {"AMillionAs", std::string(1'000'000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ct::cli::Sha256Hex(c.message), c.digest) << c.name;
}

}  // namespace
