/*
 * Turns a count of passed levels and a few random draws into one reward pack. The count picks one
 * of two weighted tables, the first draw picks a row in it, and the row decides which part of the
 * pack is filled and with how much.
 */
#include "screens/lobby/progress_box.hpp"

#include "engine/random/random.hpp"

namespace velmora {

namespace {

constexpr const char* kPackId = "progress_box";

// Each row: the upper bound of its draw (inclusive) and what it gives.
enum class Reward { Unlimited, Coin, Gem, Boost };
struct Row {
    int upTo;  // the row covers draws up to this value, 0..99
    Reward reward;
    std::int32_t min;  // amount range, inclusive; seconds for unlimited energy
    std::int32_t max;
};

// Bounds must rise and end at 99. A row's chance is the step from the bound before it: 33, 34 and
// 33 percent here.
constexpr Row kSmallBox[] = {
    {32, Reward::Unlimited, 600, 600},
    {66, Reward::Coin, 300, 499},
    {99, Reward::Gem, 4, 5},
};
constexpr Row kBigBox[] = {
    {29, Reward::Unlimited, 900, 900},
    {59, Reward::Coin, 1000, 1199},
    {89, Reward::Gem, 10, 11},
    {99, Reward::Boost, 1, 1},
};

template <std::size_t N>
const Row& RowFor(const Row (&rows)[N], int draw) {
    // In the small box a draw of 33 passes the bound 32 and stops at 66, the coin row.
    for (const Row& row : rows) {
        if (draw <= row.upTo) {
            return row;
        }
    }
    return rows[N - 1];
}

std::int32_t Amount(engine::Random& random, const Row& row) {
    // The row's maximum is inclusive, so 300..499 is asked for as Range(300, 500). A fixed amount
    // uses up no draw.
    return row.min == row.max ? row.min : random.Range(row.min, row.max + 1);
}

}  // namespace

ProgressBox DrawProgressBox(engine::Random& random, int totalPassed,
                            const std::vector<BoostType>& unlocked) {
    ProgressBox box;
    box.pack.id = kPackId;
    const bool big = totalPassed > 0 && totalPassed % 10 == 0;
    box.skin = big ? 2 : 1;
    const int draw = static_cast<int>(random.Below(100));
    const Row* row = big ? &RowFor(kBigBox, draw) : &RowFor(kSmallBox, draw);
    if (row->reward == Reward::Boost && unlocked.empty()) {
        // Index 2 must remain the gem row if the table is reordered. The swap also keeps the boost
        // case from picking out of an empty list.
        row = &kBigBox[2];
    }
    switch (row->reward) {
        case Reward::Unlimited:
            box.pack.unlimitedHeartTime = Amount(random, *row);
            break;
        case Reward::Coin:
            box.pack.coin = Amount(random, *row);
            break;
        case Reward::Gem:
            box.pack.gem = Amount(random, *row);
            break;
        case Reward::Boost: {
            const auto pick = random.Below(static_cast<std::uint32_t>(unlocked.size()));
            box.pack.items.push_back(static_cast<std::int32_t>(unlocked[pick]));
            box.pack.amounts.push_back(Amount(random, *row));
            break;
        }
    }
    return box;
}

}  // namespace velmora
