/*
 * Checks the random reward of a progress box against a reward table written out by hand. For many
 * seeds, a second generator with the same seed reveals the first draw, the expected kind of reward
 * is derived from it, and the drawn pack must match that kind and its amount range. A separate
 * test covers which level totals earn a box and that equal seeds give equal packs.
 */
#include "screens/lobby/progress_box.hpp"

#include <gtest/gtest.h>

#include <set>

#include "engine/random/random.hpp"

namespace velmora::testing {
namespace {

enum class Kind { Unlimited, Coin, Gem, Boost };

// Boosts are tested first and gems are the fallback, so a pack with nothing in it reads as Gem and
// then fails the minimum gem amount.
Kind KindOf(const Pack& pack) {
    if (!pack.items.empty())
        return Kind::Boost;
    if (pack.unlimitedHeartTime > 0)
        return Kind::Unlimited;
    if (pack.coin > 0)
        return Kind::Coin;
    return Kind::Gem;
}

// The row a first draw of 0..99 falls in, written out from the reward table.
Kind ExpectedKind(bool big, int draw, bool anyUnlocked) {
    // The small box has three rows: 0..32 unlimited hearts, 33..66 coins, 67..99 gems.
    if (!big)
        return draw <= 32 ? Kind::Unlimited : draw <= 66 ? Kind::Coin : Kind::Gem;
    if (draw <= 29)
        return Kind::Unlimited;
    if (draw <= 59)
        return Kind::Coin;
    if (draw <= 89)
        return Kind::Gem;
    // Draws 90..99 give a boost only if one is unlocked; otherwise they widen the gem row to
    // 60..99.
    return anyUnlocked ? Kind::Boost : Kind::Gem;
}

// One box size with its expected amounts. Both ends of each range are inclusive, and skin 2
// selects the big table.
struct BoxCase {
    int totalPassed;
    bool anyUnlocked;
    int skin;
    std::int32_t unlimited, coinMin, coinMax, gemMin, gemMax;
};

class ProgressBoxDraw : public ::testing::TestWithParam<BoxCase> {};

TEST_P(ProgressBoxDraw, EveryDrawFallsInItsRowWithItsAmounts) {
    const BoxCase& c = GetParam();
    const std::vector<BoostType> unlocked =
        c.anyUnlocked ? std::vector<BoostType>{BoostType::MoveSpeed, BoostType::Candy}
                      : std::vector<BoostType>{};
    std::set<Kind> seen;
    std::set<std::int32_t> boostsSeen;
    for (std::uint64_t seed = 1; seed <= 600; ++seed) {
        engine::Random random(seed);
        // This works only while DrawProgressBox picks the row with its first Below(100); another
        // draw placed before it would shift every expectation.
        engine::Random peek(seed);
        const int draw = static_cast<int>(peek.Below(100));
        const ProgressBox box = DrawProgressBox(random, c.totalPassed, unlocked);
        EXPECT_EQ(box.pack.id, "progress_box");
        EXPECT_EQ(box.skin, c.skin);
        const Kind kind = KindOf(box.pack);
        // A wrong kind stops the test here, because the switch below checks the amounts of the
        // kind found.
        ASSERT_EQ(kind, ExpectedKind(c.skin == 2, draw, c.anyUnlocked)) << "draw " << draw;
        seen.insert(kind);
        switch (kind) {
            case Kind::Unlimited:
                EXPECT_EQ(box.pack.unlimitedHeartTime, c.unlimited);
                EXPECT_EQ(box.pack.coin + box.pack.gem, 0);
                break;
            case Kind::Coin:
                EXPECT_GE(box.pack.coin, c.coinMin);
                EXPECT_LE(box.pack.coin, c.coinMax);
                EXPECT_EQ(box.pack.gem, 0);
                break;
            case Kind::Gem:
                EXPECT_GE(box.pack.gem, c.gemMin);
                EXPECT_LE(box.pack.gem, c.gemMax);
                EXPECT_EQ(box.pack.coin, 0);
                break;
            case Kind::Boost:
                ASSERT_EQ(box.pack.amounts.size(), 1u);
                EXPECT_EQ(box.pack.amounts[0], 1);
                boostsSeen.insert(box.pack.items[0]);
                break;
        }
    }
    // Over 600 seeds every possible row must turn up: four kinds for a big box with boosts
    // unlocked, three otherwise.
    EXPECT_EQ(seen.size(), c.skin == 2 && c.anyUnlocked ? 4u : 3u);
    if (c.anyUnlocked && c.skin == 2) {
        // Both unlocked boosts are drawn, and nothing else.
        EXPECT_EQ(boostsSeen, (std::set<std::int32_t>{1000000, 5000000}));
    }
}

// Totals 5 and 15 expect the small box, 10 and 20 the big one, each size once with boosts unlocked
// and once without.
INSTANTIATE_TEST_SUITE_P(Boxes, ProgressBoxDraw,
                         ::testing::Values(BoxCase{5, true, 1, 600, 300, 499, 4, 5},
                                           BoxCase{15, false, 1, 600, 300, 499, 4, 5},
                                           BoxCase{10, true, 2, 900, 1000, 1199, 10, 11},
                                           BoxCase{20, false, 2, 900, 1000, 1199, 10, 11}));

TEST(ProgressBox, OnlyPositiveMultiplesOfFiveEarnABoxAndASeedRepeatsItsDraw) {
    EXPECT_FALSE(EarnsProgressBox(0));
    EXPECT_FALSE(EarnsProgressBox(4));
    EXPECT_TRUE(EarnsProgressBox(5));
    EXPECT_FALSE(EarnsProgressBox(11));
    EXPECT_TRUE(EarnsProgressBox(30));
    engine::Random a(77), b(77);
    const ProgressBox first = DrawProgressBox(a, 10, {BoostType::WorkSpeed});
    const ProgressBox second = DrawProgressBox(b, 10, {BoostType::WorkSpeed});
    EXPECT_EQ(first.pack.coin, second.pack.coin);
    EXPECT_EQ(first.pack.gem, second.pack.gem);
    EXPECT_EQ(first.pack.unlimitedHeartTime, second.pack.unlimitedHeartTime);
    EXPECT_EQ(first.pack.items, second.pack.items);
}

}  // namespace
}  // namespace velmora::testing
