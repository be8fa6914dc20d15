#pragma once

#include <cstdint>

namespace engine {

// The engine's seeded source of simulation randomness: PCG32 (O'Neill's XSH-RR generator on a
// 64-bit LCG), with its own bounded and float draws so that a seed yields the same choices with
// every compiler and standard library (the standard distributions differ between versions).
// Cryptographic uses (nonces) take the secure source in engine/crypto instead.
class Random {
public:
    // PCG's reference stream; the seed alone picks the sequence.
    static constexpr std::uint64_t kDefaultStream = 54;

    explicit Random(std::uint64_t seed = 0, std::uint64_t stream = kDefaultStream) {
        Seed(seed, stream);
    }

    // Restarts the sequence of `seed` on `stream` (the reference pcg32_srandom).
    void Seed(std::uint64_t seed, std::uint64_t stream = kDefaultStream);

    // The next 32 random bits.
    std::uint32_t NextU32();
    // Uniform in [0, bound), unbiased (Lemire's multiply-and-reject); 0 when bound is 0.
    std::uint32_t Below(std::uint32_t bound);
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [0, 1) on a grid of 2^-24.
    float Value();
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    float Range(float minInclusive, float maxExclusive);
    // True with probability `p` (0 never, 1 always).
    bool Chance(float p);

    std::uint64_t seed() const { return seed_; }
    // The generator's whole state: the LCG value and its increment (the stream, made odd).
    std::uint64_t state() const { return state_; }
    std::uint64_t increment() const { return inc_; }

private:
    std::uint64_t seed_ = 0;
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 1;
};

}  // namespace engine
