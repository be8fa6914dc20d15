/*
 * Checks the random generator against a known sequence, then its bounded draws, ranges and
 * chances, and last how an engine picks its seed. Apart from the engine that draws its own seed,
 * the generators have fixed seeds, so the statistical checks give the same result on every run.
 */
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_game.hpp"
#include "engine/random/random.hpp"

namespace velmora::testing {
namespace {

TEST(RandomTest, SeedAndStreamGiveThePcg32ReferenceSequence) {
    // The first outputs of pcg32_srandom_r(42, 54), as the reference implementation prints them.
    engine::Random random(42, 54);
    const std::array<std::uint32_t, 6> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                                   0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (std::uint32_t want : expected) {
        EXPECT_EQ(random.NextU32(), want);
    }
    // Seeding again must also reset any position in the stream, not just the seed value.
    random.Seed(42, 54);
    EXPECT_EQ(random.NextU32(), expected[0]) << "reseeding restarts the sequence";
}

TEST(RandomTest, BoundedDrawsStayInRangeAndReachEveryValue) {
    engine::Random random(7);
    struct Case {
        std::uint32_t bound;
        int draws;
    };
    // Bounds up to 7 get at least 50 draws per value and 1000 gets 20 per value, enough for each
    // value to be expected to turn up.
    for (const Case c :
         {Case{1, 50}, Case{2, 200}, Case{6, 600}, Case{7, 700}, Case{1000, 20000}}) {
        std::vector<int> seen(c.bound, 0);
        for (int i = 0; i < c.draws; ++i) {
            const std::uint32_t v = random.Below(c.bound);
            ASSERT_LT(v, c.bound);
            ++seen[v];
        }
        for (std::uint32_t v = 0; v < c.bound; ++v) {
            EXPECT_GT(seen[v], 0) << v << " never drawn below " << c.bound;
        }
    }
    // Bounds that leave the most rejected low halves still answer in range.
    for (std::uint32_t bound : {0x80000001u, 0xFFFFFFFFu, 3u}) {
        for (int i = 0; i < 1000; ++i) {
            ASSERT_LT(random.Below(bound), bound);
        }
    }
    // No value lies below 0, so a bound of 0 is a special case that answers 0.
    EXPECT_EQ(random.Below(0), 0u);
}

TEST(RandomTest, ADieIsFair) {
    engine::Random random(2026);
    std::array<int, 6> counts{};
    constexpr int kDraws = 60000;
    for (int i = 0; i < kDraws; ++i) {
        // The upper bound is excluded, so Range(1, 7) gives 1 to 6, and subtracting 1 gives the
        // index 0 to 5.
        ++counts[static_cast<std::size_t>(random.Range(1, 7) - 1)];
    }
    for (int count : counts) {
        // Each face is expected 10000 times and may be off by 500, more than five standard
        // deviations of about 91.
        EXPECT_NEAR(count, kDraws / 6, kDraws / 6 / 20) << "more than 5% off a fair die";
    }
}

TEST(RandomTest, IntegerAndFloatRangesKeepTheirBounds) {
    engine::Random random(99);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.Range(-3, 2);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 2);
        sawMin |= v == -3;
        // The largest value that can come up is 1, since 2 is excluded.
        sawMax |= v == 1;
        const float f = random.Value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        const float r = random.Range(-2.5f, 4.0f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LT(r, 4.0f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    // The span is 4294967295, more than an int can hold, so the width cannot be worked out in
    // signed arithmetic.
    const int whole =
        random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(whole, std::numeric_limits<int>::max());
    EXPECT_EQ(random.Range(5, 5), 5) << "an empty range gives its start";
    EXPECT_EQ(random.Range(1.0f, 1.0f), 1.0f);
    // The two ends are certain: 0 never succeeds and 1 always does.
    EXPECT_FALSE(random.Chance(0));
    EXPECT_TRUE(random.Chance(1));
}

TEST(RandomTest, EachEngineIsSeededFromItsOptions) {
    TempDir a, b, c;
    engine::Engine first(TestOptions(a.path()));
    engine::Engine second(TestOptions(b.path()));
    EXPECT_EQ(first.random().seed(), kTestSeed);
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(first.random().NextU32(), second.random().NextU32());
    }
    auto options = TestOptions(c.path());
    // Clearing the optional seed makes the engine choose one for itself.
    options.seed.reset();
    engine::Engine drawn(options);
    engine::Random fixed(kTestSeed);
    EXPECT_NE(drawn.random().seed(), kTestSeed) << "no seed given: one is drawn";
    EXPECT_NE(drawn.random().NextU32(), fixed.NextU32());
}

}  // namespace
}  // namespace velmora::testing
