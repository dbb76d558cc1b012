// The secrets of a class. Its join code, typed by students from the projector: 8 characters
// of an alphabet without the look-alikes 0/O, 1/I/L (31^8, about 8.5e11 codes), shown as
// "K7QM-X3HP", which a guesser held to the failed-code rate (rate_limits.h) cannot find in a
// class's lifetime. The teacher's key (128 random bits) that closes, exports, hides and
// removes; each student's token (128 random bits), which acts on that student's own
// submission alone; and the class's batch seed. All drawn from the kernel's random source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ct::classroom {

inline constexpr std::string_view kCodeAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
inline constexpr std::size_t kCodeLength = 8;
inline constexpr std::size_t kSecretLength = 32;  // hexadecimal digits: 128 bits

// Fills `out` from the kernel's random source; throws std::runtime_error where it cannot.
void RandomBytes(std::span<std::byte> out);

// A new join code, as it is kept: "K7QMX3HP".
std::string NewJoinCode();

// As the projector shows it: "K7QM-X3HP".
std::string ShownCode(std::string_view code);

// The code a student typed, as it is kept: small letters, spaces and hyphens let go; none
// where it cannot be a code.
std::optional<std::string> TypedCode(std::string_view typed);

// A new teacher's key or student's token: 32 hexadecimal digits.
std::string NewSecret();
bool IsSecret(std::string_view text);

// Whether two secrets are the same, in a time that does not depend on where they differ.
bool SameSecret(std::string_view a, std::string_view b);

// A class's batch seed: short enough to read on a command line.
std::uint64_t NewBatchSeed();

}  // namespace ct::classroom
