/*
 * Makes, reads and compares the texts and numbers that identify a class and its members. All
 * randomness comes through RandomBytes: join codes turn it into letters by way of UniformBelow,
 * secrets write it as hexadecimal, and the batch seed folds it into one number. TypedCode brings
 * what a student types back to the stored form, while ShownCode only adds a hyphen for display.
 */
#include "class/class_codes.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace ct::classroom {

void RandomBytes(std::span<std::byte> out) {
  std::size_t done = 0;
  // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop goes on
  // from where it stopped until the span is full.
  while (done < out.size()) {
    const ssize_t got = getrandom(out.data() + done, out.size() - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("the kernel's random source: ") + std::strerror(errno));
    }
    done += static_cast<std::size_t>(got);
  }
}

namespace {

// A uniform index below `count` (at most 256) from random bytes, without modulo bias: bytes at
// or above the largest multiple of `count` are drawn again.
std::size_t UniformBelow(std::size_t count) {
  // For 31 letters the limit is 256 - 8 = 248. Bytes 248 to 255 are drawn again; otherwise the
  // first 8 letters would each come from 9 byte values and the rest from 8. `count` must not be 0.
  const std::size_t limit = 256 - 256 % count;
  for (;;) {
    std::array<std::byte, 16> bytes{};
    RandomBytes(bytes);
    for (const std::byte b : bytes) {
      const auto value = static_cast<std::size_t>(b);
      if (value < limit) return value % count;
    }
  }
}

}  // namespace

std::string NewJoinCode() {
  std::string code;
  for (std::size_t i = 0; i < kCodeLength; ++i)
    code += kCodeAlphabet[UniformBelow(kCodeAlphabet.size())];
  return code;
}

std::string ShownCode(std::string_view code) {
  // A text of any other length is returned unchanged, so both halves below are always full.
  if (code.size() != kCodeLength) return std::string(code);
  const std::size_t half = kCodeLength / 2;
  return std::string(code.substr(0, half)) + "-" + std::string(code.substr(half));
}

std::optional<std::string> TypedCode(std::string_view typed) {
  std::string code;
  for (const char c : typed) {
    if (c == ' ' || c == '-') continue;
    // Done by hand on ASCII letters, so the result does not depend on the locale: "k7qm-x3hp"
    // becomes "K7QMX3HP".
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (kCodeAlphabet.find(upper) == std::string_view::npos) return std::nullopt;
    code += upper;
    // Leaves at the ninth character, so an overlong input is not copied to its end.
    if (code.size() > kCodeLength) return std::nullopt;
  }
  if (code.size() != kCodeLength) return std::nullopt;
  return code;
}

std::string NewSecret() {
  std::array<std::byte, kSecretLength / 2> bytes{};
  RandomBytes(bytes);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string secret;
  for (const std::byte b : bytes) {
    const auto value = static_cast<unsigned>(b);
    // High half first: the byte 0x3f gives "3f", two digits for each byte.
    secret += kDigits[value >> 4];
    secret += kDigits[value & 15];
  }
  return secret;
}

bool IsSecret(std::string_view text) {
  if (text.size() != kSecretLength) return false;
  for (const char c : text) {
    // Capital letters are refused, since NewSecret writes only small ones.
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool SameSecret(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Gathers the differing bits of all positions; leaving at the first mismatch would let the time
  // taken show where it is.
  unsigned difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    difference |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
  return difference == 0;
}

std::uint64_t NewBatchSeed() {
  std::array<std::byte, 8> bytes{};
  RandomBytes(bytes);
  std::uint64_t value = 0;
  for (const std::byte b : bytes)
    value = value << 8 | static_cast<std::uint64_t>(b);
  // The remainder runs from 0 to 999'999'998, so the seed has at most nine digits and is never 0.
  return 1 + value % 999'999'999;
}

}  // namespace ct::classroom
