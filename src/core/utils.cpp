#include "core/utils.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>
#include <stdexcept>
#include <string_view>

#include "engine/crypto/crypto.hpp"
#include "engine/encoding/utf16.hpp"

namespace velmora {

namespace {

// The number with at least `digits` digits after its sign ("-05" for -5 with two digits).
std::string Padded(std::int64_t value, int digits) {
    std::string magnitude = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(magnitude.size()) < digits) {
        magnitude.insert(0, static_cast<std::size_t>(digits) - magnitude.size(), '0');
    }
    return value < 0 ? "-" + magnitude : magnitude;
}

// Truncation towards zero that saturates instead of overflowing (NaN reads as 0).
int TruncateToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

}  // namespace

engine::DateTime Utils::StampEpoch() {
    return engine::DateTime::FromCivil(2000, 1, 1);
}

double Utils::ConvertToUnixTime(engine::DateTime time) {
    return engine::MicrosToSeconds(time.micros() - StampEpoch().micros());
}

engine::DateTime Utils::ConvertFromUnixTime(double stamp) {
    // A damaged save may hold any double: keep the result within ten thousand years of the epoch
    // rather than overflowing the microsecond count.
    constexpr double kLimit = 10000.0 * 366 * 86400;
    if (std::isnan(stamp)) {
        stamp = 0;
    }
    return StampEpoch().AddSeconds(std::clamp(stamp, -kLimit, kLimit));
}

std::string Utils::FormatTimeSecond(int seconds) {
    const std::int64_t s = seconds;
    if (s > -3600 && s < 3600) {
        return Padded(s / 60, 2) + ":" + Padded(s % 60, 2);
    }
    return Padded(s / 3600, 1) + ":" + Padded((s % 3600) / 60, 2) + ":" + Padded(s % 60, 2);
}

std::string Utils::FormatTime(int minutes) {
    const std::int64_t m = minutes;
    if (m > -60 && m < 60) {
        return Padded(m, 2) + ":00";
    }
    return Padded(m / 60, 1) + ":" + Padded(m % 60, 2) + ":00";
}

std::string Utils::FormatTimeEndGame(float total) {
    if (total < 10) {
        const double rounded = std::round(static_cast<double>(total));
        return Padded(
            rounded == 0 ? 0 : static_cast<std::int64_t>(rounded < -1e15 ? -1e15 : rounded), 2);
    }
    // The shortest digits that read back as the same float, never in exponent form ("100000",
    // not "1e+05").
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), total,
                                      std::chars_format::fixed);
    return std::string(buffer.data(), result.ptr);
}

int Utils::GetDays(float seconds) {
    return TruncateToInt(static_cast<double>(seconds) / 86400.0);
}

int Utils::GetHours(float seconds) {
    return TruncateToInt(static_cast<double>(seconds) / 3600.0);
}

int Utils::GetHoursInDay(float seconds) {
    return GetHours(seconds) % 24;
}

int Utils::GetMinutes(float seconds) {
    return TruncateToInt(static_cast<double>(seconds) / 60.0) % 60;
}

int Utils::GetSeconds(float seconds) {
    return TruncateToInt(std::fmod(static_cast<double>(seconds), 60.0));
}

namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0x80u) == 0; });
}

}  // namespace

std::string Utils::XOROperator(const std::string& input, const std::string& key) {
    // ASCII text has one UTF-16 unit per byte, and two ASCII units XOR to an ASCII unit, whose
    // UTF-8 form is that one byte: the bytes can be XORed directly. Saves are always ASCII.
    if (!key.empty() && IsAscii(key)) {
        // Eight bytes at a time against the key repeated to a whole number of copies that is also
        // a whole number of words: no modulo, no per-byte branch.
        std::string pattern;
        while (pattern.size() < 256 || pattern.size() % 8 != 0) {
            pattern += key;
        }
        std::string out(input);
        char* const bytes = out.data();
        std::uint64_t high = 0;
        std::size_t start = 0;
        for (; start + pattern.size() <= out.size(); start += pattern.size()) {
            for (std::size_t i = 0; i < pattern.size(); i += 8) {
                std::uint64_t word = 0;
                std::uint64_t mask = 0;
                std::memcpy(&word, bytes + start + i, 8);
                std::memcpy(&mask, pattern.data() + i, 8);
                high |= word;
                word ^= mask;
                std::memcpy(bytes + start + i, &word, 8);
            }
        }
        for (std::size_t i = 0; start + i < out.size(); ++i) {
            high |= static_cast<unsigned char>(bytes[start + i]);
            bytes[start + i] = static_cast<char>(bytes[start + i] ^ pattern[i]);
        }
        if ((high & 0x8080808080808080u) == 0) {
            return out;
        }
    }
    const std::u16string keyUnits = engine::Wtf8ToUtf16(key);
    if (keyUnits.empty()) {
        throw std::invalid_argument("XOROperator: the key must not be empty");
    }
    std::u16string units = engine::Wtf8ToUtf16(input);
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(units[i] ^ keyUnits[i % keyUnits.size()]);
    }
    return engine::Utf16ToWtf8(units);
}

std::string Utils::GenerateRandomString(int length) {
    return GenerateRandomString(length, [] {
        std::uint8_t byte = 0;
        engine::SecureRandomBytes(std::span<std::uint8_t>(&byte, 1));
        return byte;
    });
}

std::string Utils::GenerateRandomString(int length, const std::function<std::uint8_t()>& nextByte) {
    if (length <= 0) {
        throw std::invalid_argument("Expected nonce to have positive length");
    }
    const std::string_view charset(kNonceCharset);
    std::string result;
    result.reserve(static_cast<std::size_t>(length));
    std::array<std::uint8_t, 16> bytes{};
    while (static_cast<int>(result.size()) < length) {
        // A whole round is drawn, one byte at a time, before any of it is used.
        for (std::uint8_t& byte : bytes) {
            byte = nextByte();
        }
        // Only bytes below 64 are used, which keeps every character equally likely.
        for (std::uint8_t byte : bytes) {
            if (static_cast<int>(result.size()) == length) {
                break;
            }
            if (byte < charset.size()) {
                result.push_back(charset[byte]);
            }
        }
    }
    return result;
}

std::string Utils::GenerateSHA256NonceFromRawNonce(const std::string& rawNonce) {
    return engine::Sha256Hex(rawNonce);
}

engine::Material Utils::CreateMaterialInstance(const engine::Material& material) {
    return engine::CreateMaterialInstance(material);
}

}  // namespace velmora
