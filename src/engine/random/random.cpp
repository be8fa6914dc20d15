#include "engine/random/random.hpp"

#include <cmath>

namespace engine {

namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
}  // namespace

void Random::Seed(std::uint64_t seed, std::uint64_t stream) {
    seed_ = seed;
    state_ = 0;
    inc_ = (stream << 1u) | 1u;
    NextU32();
    state_ += seed;
    NextU32();
}

std::uint32_t Random::NextU32() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + inc_;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

std::uint32_t Random::Below(std::uint32_t bound) {
    if (bound == 0) {
        return 0;
    }
    // The high half of a 32x32 product is uniform once the low halves that would over-represent
    // some results (fewer than 2^32 mod bound of them) are drawn again.
    std::uint64_t product = std::uint64_t{NextU32()} * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        const std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = std::uint64_t{NextU32()} * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32u);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(minInclusive));
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + Below(span));
}

float Random::Value() {
    // 24 bits fill a float's significand exactly, so every value is equally likely and 1 is
    // never reached.
    return static_cast<float>(NextU32() >> 8u) * (1.0f / 16777216.0f);
}

float Random::Range(float minInclusive, float maxExclusive) {
    if (!(maxExclusive > minInclusive)) {
        return minInclusive;
    }
    const float value = minInclusive + (maxExclusive - minInclusive) * Value();
    // Rounding can land on the upper bound for wide ranges; keep the promise of [min, max).
    return value < maxExclusive ? value : std::nextafter(maxExclusive, minInclusive);
}

bool Random::Chance(float p) {
    if (p <= 0) {
        return false;
    }
    if (p >= 1) {
        return true;
    }
    return Value() < p;
}

}  // namespace engine
