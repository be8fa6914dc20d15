#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Fills `out` from the operating system's cryptographically secure generator. Throws
// std::runtime_error when the generator cannot deliver (never falls back to a weak source).
void SecureRandomBytes(std::span<std::uint8_t> out);

// SHA-256 of `bytes` as 64 lowercase hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace engine
