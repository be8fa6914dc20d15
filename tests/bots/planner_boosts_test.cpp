// The planner's boosts: which one a look at the level calls for (a table of snapshots), and in
// play the candy it holds tapped when a guest is about to be lost on a level that forbids losing
// one, and not before; with none in stock it leaves the button alone (a tap would open the shop
// and stop play).

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bots/planner_bot.hpp"
#include "bots/planner_parts.hpp"
#include "data/boost_type.hpp"
#include "engine/random/random.hpp"
#include "level/customer_controller.hpp"
#include "level/game_controller.hpp"
#include "level/level_snapshot.hpp"
#include "screens/economy/boost_test.hpp"
#include "stations/rest_room.hpp"

namespace velmora::testing {
namespace {

constexpr int kNoGuestLostLevel = 10;  // forbids losing a guest; counts coins, not likes
constexpr auto kCandyId = static_cast<std::int32_t>(BoostType::Candy);
constexpr auto kMagicId = static_cast<std::int32_t>(BoostType::Magic);

// Seconds of patience the first guest has left, or none while it does not wait.
std::optional<float> FirstGuestLeft(const LevelSnapshot& level) {
    const LevelSnapshot::Guest* guest = level.FindGuest("Guest_1");
    if (!guest || !guest->patience || guest->timedOut) {
        return std::nullopt;
    }
    const LevelSnapshot::Patience& p = *guest->patience;
    return p.waitTimes[0] + p.waitTimes[1] + p.waitTimes[2] - p.elapsed;
}

bool TapsCandy(const std::vector<BotTap>& taps) {
    return std::any_of(taps.begin(), taps.end(),
                       [](const BotTap& tap) { return tap.target == "BoostCandyButton"; });
}

// A level counting coins that forbids losing a guest: one guest in the check-in line, waiting
// for its room, which is dirty; a candy and a magic hat in stock.
LevelSnapshot OneGuestWaiting(float waited) {
    LevelSnapshot level;
    level.phase = "Playing";
    level.objectiveId = 0;
    level.objective = 100;
    level.conditions = {0};
    level.remainTime = 100;
    LevelSnapshot::Station room;
    room.name = "Room_1";
    room.kind = "RestRoom";
    room.id = 1001;
    room.unlocked = true;
    room.state = "Dirt";
    level.stations.push_back(room);
    LevelSnapshot::Guest guest;
    guest.name = "Guest_1";
    guest.state = "PreCheckIn";
    guest.roomId = 1001;
    guest.isHappy = true;
    LevelSnapshot::Patience patience;
    patience.waitTimes[0] = patience.waitTimes[1] = patience.waitTimes[2] = 10;
    patience.elapsed = waited;
    patience.phase = std::min(2, static_cast<int>(waited / 10));
    guest.patience = patience;
    level.guests.push_back(guest);
    level.boosts.push_back({"BoostCandyButton", kCandyId, 1, true, {}});
    level.boosts.push_back({"BoostMagicButton", kMagicId, 1, true, {}});
    return level;
}

// Which boost the planner taps, case by case: the hat where finishing the work saves the guest,
// the candy when the guest is about to be lost or a happy guest's happiness is at stake, and
// nothing while nothing rides on it, without stock, with the button hidden or within the
// kind's window.
TEST(PlannerBoostChoiceTest, TapsTheBoostThatPaysOffAndOnlyThen) {
    struct Case {
        const char* what;
        float waited;  // seconds of the guest's 30 s of patience
        std::function<void(LevelSnapshot&, planner::BoostUses&)> change;
        const char* tapped;  // the button's name, "" none
    };
    auto noHat = [](LevelSnapshot& l) { l.boosts[1].stock = 0; };
    const Case cases[] = {
        {"a guest in its first phase", 5, nullptr, ""},
        {"in its last phase, its dirty room in the hat's reach", 22, nullptr, "BoostMagicButton"},
        {"the same, the room clean", 22,
         [](LevelSnapshot& l, auto&) { l.stations[0].state = "Idle"; }, ""},
        {"the same, no hat in stock", 22, [&](LevelSnapshot& l, auto&) { noHat(l); }, ""},
        {"about to be lost, no hat", 28, [&](LevelSnapshot& l, auto&) { noHat(l); },
         "BoostCandyButton"},
        {"about to be lost, the candy hidden", 28,
         [&](LevelSnapshot& l, auto&) {
             noHat(l);
             l.boosts[0].shown = false;
         },
         ""},
        {"about to be lost, no candy in stock", 28,
         [&](LevelSnapshot& l, auto&) {
             noHat(l);
             l.boosts[0].stock = 0;
         },
         ""},
        {"about to be lost with nothing at stake", 28,
         [&](LevelSnapshot& l, auto&) {
             noHat(l);
             l.conditions.clear();
             l.objectiveGain = l.objective;
         },
         ""},
        {"about to be lost, a candy used 5 s ago", 28,
         [&](LevelSnapshot& l, planner::BoostUses& u) {
             noHat(l);
             u.candyAt = l.remainTime + 5;
         },
         ""},
        {"about to be lost, a candy used a window ago", 28,
         [&](LevelSnapshot& l, planner::BoostUses& u) {
             noHat(l);
             u.candyAt = l.remainTime + planner::kBoostWindowSeconds;
         },
         "BoostCandyButton"},
        {"a happy guest past its first phase on a level counting happy guests", 12,
         [](LevelSnapshot& l, auto&) {
             l.objectiveId = 2;
             l.objective = 3;
             l.conditions.clear();
         },
         "BoostCandyButton"},
        {"the same, the guest no longer happy", 12,
         [](LevelSnapshot& l, auto&) {
             l.objectiveId = 2;
             l.objective = 3;
             l.conditions.clear();
             l.guests[0].isHappy = false;
         },
         ""},
    };
    for (const Case& c : cases) {
        LevelSnapshot level = OneGuestWaiting(c.waited);
        planner::BoostUses uses;
        if (c.change) {
            c.change(level, uses);
        }
        const LevelSnapshot::BoostButton* button = planner::BoostWorthUsing(level, uses);
        EXPECT_EQ(button ? button->name : std::string(), c.tapped) << c.what;
    }
}

class PlannerBoostsTest : public BoostLevelTest {
protected:
    // The level that forbids losing a guest, with `candies` in stock (the free first use already
    // spent) and no magic hat, every room left dirty (so that the first guest cannot be checked
    // in before one is cleaned), left alone until that guest has waited at the desk to within
    // `left` seconds of leaving.
    void WaitUntilTheFirstGuestHasLeft(int candies, float left) {
        LoadUnlockedLevel(kNoGuestLostLevel);
        stock(BoostType::Candy) = BoostState{kCandyId, candies, false};
        stock(BoostType::Magic) = BoostState{kMagicId, 0, false};
        StartPlay();
        const std::optional<LevelSnapshot> start = TakeLevelSnapshot(eng());
        ASSERT_TRUE(start);
        for (const LevelSnapshot::Station& s : start->stations) {
            if (s.kind == "RestRoom" && s.unlocked) {
                room(s.name).MakeRoomDirty();
            }
        }
        StepUntil(
            [&] {
                const auto level = TakeLevelSnapshot(eng());
                const auto seconds = level ? FirstGuestLeft(*level) : std::nullopt;
                return seconds && *seconds <= left;
            },
            60 * 60);
    }

    // One look of the planner, as the bot runner plays it: its taps at their screen points, a
    // frame after each, then its pause. Returns the look's snapshot and taps.
    std::pair<LevelSnapshot, std::vector<BotTap>> Look() {
        LevelSnapshot level = *TakeLevelSnapshot(eng());
        std::vector<BotTap> taps = planner_.Decide(level, random_);
        for (const BotTap& tap : taps) {
            eng().system<engine::InputRouter>().TapAt(tap.screen.x, tap.screen.y);
            Step();
        }
        Step(taps.empty() ? planner_.idleFrames() : planner_.busyFrames());
        return {std::move(level), std::move(taps)};
    }

    PlannerBot planner_;
    engine::Random random_{1, kBotRandomStream};
};

TEST_F(PlannerBoostsTest, TheCandySavesAGuestAboutToBeLostAndNotBefore) {
    // Handed over a little before the guest is about to be lost: the clerk cannot clean a room
    // and check the guest in before then.
    WaitUntilTheFirstGuestHasLeft(2, planner::kCandyLastSeconds + 0.25f);
    std::optional<float> leftAtUse;
    for (int look = 0; look < 20 && !leftAtUse; ++look) {
        const auto [level, taps] = Look();
        const float left = FirstGuestLeft(level).value_or(std::numeric_limits<float>::infinity());
        if (TapsCandy(taps)) {
            leftAtUse = left;
        } else {
            EXPECT_EQ(stock(BoostType::Candy).quantity, 2) << "look " << look;
        }
    }
    ASSERT_TRUE(leftAtUse) << "the planner never used the candy";
    EXPECT_LE(*leftAtUse, planner::kCandyLastSeconds);
    EXPECT_GT(*leftAtUse, 0);
    EXPECT_EQ(stock(BoostType::Candy).quantity, 1);
    // The guest's patience started over and it stays to be served: the level goes on.
    const CustomerController* first = guest(1);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isTimedOut());
    EXPECT_LT(first->timeEslapse, 1.0f);
    EXPECT_EQ(game().guestOut, 0);
    // One use for the one guest: the planner's next looks leave the button alone.
    for (int look = 0; look < 8; ++look) {
        EXPECT_FALSE(TapsCandy(Look().second)) << "look " << look;
    }
    EXPECT_EQ(stock(BoostType::Candy).quantity, 1);
}

TEST_F(PlannerBoostsTest, WithNoCandyInStockThePlannerLeavesTheButtonAlone) {
    WaitUntilTheFirstGuestHasLeft(0, planner::kCandyLastSeconds + 0.25f);
    // Looks until the guest is lost (the level then stops for its second-chance offer): no tap
    // on the button, so no shop either.
    for (int look = 0; look < 20 && game().guestOut == 0; ++look) {
        EXPECT_FALSE(TapsCandy(Look().second)) << "look " << look;
        EXPECT_EQ(eng().scenes().Find("BuyBoostPanel"), nullptr) << "look " << look;
    }
    EXPECT_EQ(game().guestOut, 1);
    EXPECT_EQ(stock(BoostType::Candy).quantity, 0);
    EXPECT_EQ(eng().scenes().Find("BuyBoostPanel"), nullptr);
}

}  // namespace
}  // namespace velmora::testing
