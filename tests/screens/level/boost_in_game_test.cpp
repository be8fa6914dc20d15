/*
 * Tests the boost buttons shown during a level: the text of their stock counter, what a press does
 * with and without stock, and their absence while a kind is locked. The fixture plays until the
 * first guest has waited over three seconds, so an effect has someone to act on. A press is then
 * judged by the pop objects at the scene root, the stored stock, the counter text and whether the
 * shop opened and froze time.
 */
#include "screens/level/boost_in_game.hpp"

#include <gtest/gtest.h>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "engine/ui/text.hpp"
#include "level/customer_controller.hpp"
#include "screens/economy/boost_buy_panel.hpp"
#include "screens/economy/boost_test.hpp"
#include "screens/level/level_boost_effects.hpp"

namespace velmora::testing {
namespace {

TEST(BoostCountTextTest, ShowsAPlusForNoneAndCapsLargeStocks) {
    // 100 is still written out; 101 is the first stock shown as "99+".
    const std::pair<int, const char*> cases[] = {
        {-1, "+"}, {0, "+"}, {1, "1"}, {100, "100"}, {101, "99+"}};
    for (const auto& [stock, text] : cases) {
        EXPECT_EQ(BoostCountText(stock), text) << stock;
    }
}

class BoostInGameTest : public BoostLevelTest {
protected:
    // Plays level 1 until its first guest has waited a while, with the play screen's boost
    // buttons.
    void PlayUntilAGuestWaits() {
        LoadUnlockedLevel();
        // Buttons are built only if the level does not have them yet, which avoids a second set of
        // the same names.
        if (!eng().scenes().Find("BoostCandyButton")) {
            BuildBoostButtons(object("PlayState"));
        }
        StartPlay();
        StepUntil(
            [&] {
                // There may be no guest yet, so the pointer is tested before its fields are read.
                const CustomerController* first = guest(1);
                return first && first->IsWaiting && first->timeEslapse > 3;
            },
            30 * 60);
    }
    // Counts the pops of both kinds together; the caller first checks for 0, so a later count
    // above 0 comes from the press.
    int Pops() {
        int count = 0;
        for (const auto& root : eng().scenes().activeScene()->Roots()) {
            if (root && (root->name() == std::string(kCandyPropSprite) + "_pop" ||
                         root->name() == std::string(kHatPropSprite) + "_pop")) {
                ++count;
            }
        }
        return count;
    }
    engine::Text& counter(const std::string& button) {
        return *object(button).GetComponent<BoostInGameScript>()->count;
    }
};

// With stock the press gives the effect, the first use of a kind free and the next one paid;
// without stock it gives nothing and opens the shop, play frozen until the shop closes.
TEST_F(BoostInGameTest, CandyAndMagicHatAtStockZeroAndTwo) {
    struct Case {
        const char* button;
        BoostType type;
        int stock;
    };
    const Case cases[] = {{"BoostCandyButton", BoostType::Candy, 0},
                          {"BoostCandyButton", BoostType::Candy, 2},
                          {"BoostMagicButton", BoostType::Magic, 0},
                          {"BoostMagicButton", BoostType::Magic, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " at stock " + std::to_string(c.stock));
        PlayUntilAGuestWaits();
        // Replaces the whole state rather than the quantity alone, so each case starts with its
        // first free use still open.
        stock(c.type) = BoostState::Create(static_cast<std::int32_t>(c.type), c.stock);
        // The stock was written directly, so the change has to be announced; the counter is
        // compared before any step runs.
        MessageManager::instance(eng())->SendMessage(Message(VekMessageType::OnDataChange));
        EXPECT_EQ(counter(c.button).text, BoostCountText(c.stock));
        Step();
        CustomerController& first = *guest(1);
        ASSERT_EQ(Pops(), 0);
        ASSERT_EQ(TapName(c.button), engine::TapOutcome::Ui);
        engine::GameObject* shop = eng().scenes().Find("BuyBoostPanel");
        if (c.stock == 0) {
            EXPECT_EQ(Pops(), 0);
            // The guest's waiting time was not set back, so the press without stock had no effect
            // on the guest.
            EXPECT_GT(first.timeEslapse, 3);
            ASSERT_NE(shop, nullptr);
            EXPECT_TRUE(eng().time().frozen());
            EXPECT_EQ(stock(c.type).quantity, 0);
            shop->GetComponent<BuyBoostPanel>()->OnClickClose();
            // Steps slightly past the closing time, as play stays frozen until the shop has gone.
            StepSeconds(BuyBoostPanel::kCloseSeconds + 0.05);
            EXPECT_FALSE(eng().time().frozen());
        } else {
            EXPECT_EQ(shop, nullptr);
            EXPECT_GT(Pops(), 0);
            EXPECT_EQ(stock(c.type).quantity, 2);  // the first use is free
            EXPECT_FALSE(stock(c.type).firstTime);
            EXPECT_EQ(counter(c.button).text, "2");
            ASSERT_EQ(TapName(c.button), engine::TapOutcome::Ui);
            // From a stock of 2 the free press leaves 2, and the second press is paid and leaves
            // 1.
            EXPECT_EQ(stock(c.type).quantity, 1);
            EXPECT_EQ(counter(c.button).text, "1");
        }
        // The old game is destroyed first; assigning directly would build the new one on the same
        // directory while the old still lived. References such as `first` and `shop` are invalid
        // from here on.
        game_.reset();
        game_ = std::make_unique<Game>(TestOptions(dir_.path()));
    }
}

// A kind not unlocked yet has no button in the level.
TEST_F(BoostInGameTest, ALockedKindShowsNoButton) {
    // Loads the level without the unlocking used by the other tests, so building the buttons must
    // leave both kinds out.
    LoadLevel(1);
    BuildBoostButtons(object("PlayState"));
    StartPlay();
    EXPECT_EQ(TapName("BoostCandyButton"), engine::TapOutcome::NotFound);
    EXPECT_EQ(TapName("BoostMagicButton"), engine::TapOutcome::NotFound);
}

}  // namespace
}  // namespace velmora::testing
