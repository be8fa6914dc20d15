#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/math/vec.hpp"

namespace engine {

// A stable 64-bit hash built from explicit values: every value becomes one or more 64-bit words
// (text as bytes with the first byte lowest, integers in two's complement, floating-point values
// rounded to millionths), and the words are mixed in pairs with wyhash's folded 128-bit multiply
// over four lanes. The result is the same on every run, machine and number of engines; it never
// depends on memory layout or addresses. The inline paths are the hot ones: a state hash reads
// tens of thousands of values.
class StateHasher {
public:
    StateHasher() { Reset(); }

    StateHasher& Word(std::uint64_t word) {
        // The count is read into a local and written back once: kept in the object alone it is
        // stored and loaded again for every word, which costs more than the mixing.
        int n = buffered_;
        buffer_[n++] = word;
        if (n == kBlockWords) [[unlikely]] {
            MixBlock();
            n = 0;
        }
        buffered_ = n;
        return *this;
    }
    StateHasher& Bool(bool value) { return Word(value ? 1u : 0u); }
    StateHasher& Int(std::int64_t value) { return Word(static_cast<std::uint64_t>(value)); }
    // Rounded to the millionth (ties to even), so that the last bits of a float never decide a
    // comparison. Values beyond ±2e9 (and NaN) are hashed by their exact bits instead.
    StateHasher& Real(double value) {
        const double scaled = value * 1e6;
        if (std::fabs(scaled) < kRealLimit) {  // NaN fails too
            return Int(static_cast<std::int64_t>(RoundMicro(scaled)));
        }
        return OutOfRange(value);
    }
    StateHasher& Text(std::string_view text) {
        if (text.size() < 8) {
            // Up to seven bytes share one word with their count in the top byte; a longer
            // text's first word is its count alone, which never reaches the top byte.
            return Word((std::uint64_t{text.size()} << 56u) | Bytes(text.data(), text.size()));
        }
        if (text.size() <= 16) {
            // Most names and labels: the count and two words (as LongText makes them), read
            // with two eight-byte loads, the second ending at the text's end.
            Word(text.size()).Word(Load8(text.data()));
            if (text.size() > 8) {
                Word(Load8(text.data() + text.size() - 8) >> (8u * (16u - text.size())));
            }
            return *this;
        }
        return LongText(text);
    }
    // Two values rounded to the millionth as Real does, sharing one word when both lie within
    // ±2147 (anchors, colours, most positions); otherwise a marker word and one word each.
    StateHasher& Reals(float a, float b) {
        const double sa = static_cast<double>(a) * 1e6;
        const double sb = static_cast<double>(b) * 1e6;
        if (std::fabs(sa) < kPairLimit && std::fabs(sb) < kPairLimit) {
            const auto ma = static_cast<std::int64_t>(RoundMicro(sa));
            const auto mb = static_cast<std::int64_t>(RoundMicro(sb));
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
    static constexpr double kRealLimit = 2.0e15;   // well inside the exact range of RoundMicro
    static constexpr double kPairLimit = 2.147e9;  // millionths that fit 32 bits
    // The nearest integer (ties to even) by adding and taking away 1.5 * 2^52: exact for
    // |x| < 2^51 in the default rounding mode, and with no branch or library call.
    static double RoundMicro(double scaled) {
        constexpr double kShift = 6755399441055744.0;
        return (scaled + kShift) - kShift;
    }
    // No pair of in-range values makes this word: its high half is beyond the limit.
    static constexpr std::uint64_t kPairMarker = 0x7FFF'FFFF'7FFF'FFFFULL;
    // Up to eight bytes as a word, the first byte lowest and the rest zero: the same on every
    // machine, whatever its byte order.
    static std::uint64_t Bytes(const char* bytes, std::size_t count) {
        std::uint64_t word = 0;
        for (std::size_t i = count; i-- > 0;) {
            word = (word << 8u) | static_cast<unsigned char>(bytes[i]);
        }
        return word;
    }
    // Eight bytes as a word, the first byte lowest.
    static std::uint64_t Load8(const char* bytes) {
        if constexpr (std::endian::native == std::endian::little) {
            std::uint64_t word;
            std::memcpy(&word, bytes, 8);
            return word;
        }
        return Bytes(bytes, 8);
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
