#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/math/vec.hpp"

namespace engine {

// A stable 64-bit hash built from explicit values: every value becomes one or more 64-bit words
// (little-endian byte order for text, two's complement for integers, floating-point values
// rounded to millionths), and the words are mixed in pairs with wyhash's folded 128-bit multiply
// over four lanes. The result is the same
// on every run, machine and number of engines; it never depends on memory layout or addresses.
class StateHasher {
public:
    StateHasher() { Reset(); }

    StateHasher& Word(std::uint64_t word) {
        buffer_[buffered_++] = word;
        if (buffered_ == kBlockWords) [[unlikely]] {
            MixBlock();
        }
        return *this;
    }
    StateHasher& Bool(bool value) { return Word(value ? 1u : 0u); }
    StateHasher& Int(std::int64_t value) { return Word(static_cast<std::uint64_t>(value)); }
    // Rounded to the millionth, so that a value computed the same way always hashes the same and
    // the last bits of a float never decide a comparison. NaN and out-of-range values have words
    // of their own.
    StateHasher& Real(double value) {
        const double scaled = value * 1e6;
        // Inside the int64 range with room for the rounding; NaN fails both tests.
        if (scaled > -kRealLimit && scaled < kRealLimit) {
            // Half away from zero, without a library call: this runs for every number hashed.
            return Int(static_cast<std::int64_t>(scaled + (scaled < 0 ? -0.5 : 0.5)));
        }
        return OutOfRange(value);
    }
    StateHasher& Text(std::string_view text) {
        if (text.size() < 8) {
            // Up to seven bytes share one word with their count in the top byte; a longer
            // text's first word is its count alone, which never reaches the top byte.
            std::uint64_t word = 0;
            for (std::size_t i = text.size(); i-- > 0;) {
                word = (word << 8u) | static_cast<unsigned char>(text[i]);
            }
            return Word((std::uint64_t{text.size()} << 56u) | word);
        }
        return LongText(text);
    }
    // Two values rounded to the millionth as Real does, sharing one word when both lie within
    // ±2147 (anchors, colours, most positions); otherwise a marker word and one word each.
    StateHasher& Reals(float a, float b) {
        const std::int64_t ma = Micro(a);
        const std::int64_t mb = Micro(b);
        if (ma > -kPairLimit && ma < kPairLimit && mb > -kPairLimit && mb < kPairLimit) {
            return Word((static_cast<std::uint64_t>(ma) << 32u) |
                        (static_cast<std::uint64_t>(mb) & 0xFFFF'FFFFu));
        }
        return Word(kPairMarker).Real(a).Real(b);
    }
    StateHasher& Vector(Vec2 v) { return Reals(v.x, v.y); }
    StateHasher& Vector(Vec3 v) { return Reals(v.x, v.y).Real(v.z); }
    StateHasher& Colour(Color c) { return Reals(c.r, c.g).Reals(c.b, c.a); }

    // The hash of every word added since the last Finish (or construction); starts afresh.
    std::uint64_t Finish();

private:
    static constexpr int kBlockWords = 32;
    static constexpr double kRealLimit = 9.0e18;
    static constexpr std::int64_t kPairLimit = 2'147'000'000;
    // No pair of in-range values makes this word: its high half is beyond the limit.
    static constexpr std::uint64_t kPairMarker = 0x7FFF'FFFF'7FFF'FFFFULL;
    // A float in millionths, saturated far outside the pair range (NaN lands there too).
    static std::int64_t Micro(float v) {
        const double scaled = static_cast<double>(v) * 1e6;
        if (scaled > -4e9 && scaled < 4e9) {
            return static_cast<std::int64_t>(scaled + (scaled < 0 ? -0.5 : 0.5));
        }
        return std::int64_t{1} << 40u;
    }
    StateHasher& OutOfRange(double value);
    void Reset();
    [[gnu::noinline]] void MixBlock();
    StateHasher& LongText(std::string_view text);

    std::uint64_t lanes_[4];
    std::uint64_t buffer_[kBlockWords];
    int buffered_ = 0;
    std::uint64_t total_ = 0;  // words mixed in whole blocks
};

}  // namespace engine
