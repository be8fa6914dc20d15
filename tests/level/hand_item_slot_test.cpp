/*
 * Checks that the two hand slots on the screen follow what the clerk carries. Items go in and out
 * through the clerk or by tapping a slot, and the tests then compare the slot's picture and the id
 * of the food copy it shows. Slots need a frame after being built before they show anything.
 */
#include "level/hand_item_slot.hpp"

#include <gtest/gtest.h>

#include "engine/input/input_router.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "level/clerk_test.hpp"
#include "level/game_controller.hpp"

namespace velmora::testing {
namespace {

class HandItemSlotTest : public ClerkTest {
protected:
    // The frame at the end starts both slots, so the tests begin with them already bound.
    HandItemSlotTest() {
        engine::GameObject& hud = scene().CreateRoot("Hud");
        slots_[0] = &BuildHandSlot(hud, AssistantCharacter::kLeft, Clerk(), {900, 650, 1});
        slots_[1] = &BuildHandSlot(hud, AssistantCharacter::kRight, Clerk(), {1000, 650, 1});
        Frames(1);
    }

    // The slot's picture and the id of the copy it shows (0: none).
    std::pair<std::string, int> Shows(int hand) const {
        const HandItemSlot& slot = *slots_[static_cast<size_t>(hand)];
        const Food* copy = slot.activeFood.get();
        EXPECT_TRUE(!copy || copy->gameObject().parent() == &slot.gameObject());
        // A copy that has gone back to the pool may still be referenced by the slot, so it counts
        // as 0 like a missing one.
        return {slot.spriteRenderer->sprite, copy && !copy->isPooled() ? copy->FoodId() : 0};
    }

    std::array<HandItemSlot*, 2> slots_{};
};

using Shown = std::pair<std::string, int>;

TEST_F(HandItemSlotTest, SlotsMirrorTheirHands) {
    EXPECT_EQ(Shows(0), (Shown{"hand_slot_empty", 0}));
    Clerk().TakeItem(Spawn(kTowel));
    EXPECT_EQ(Shows(0), (Shown{"hand_slot_full", kTowel}));
    EXPECT_EQ(Shows(1), (Shown{"hand_slot_empty", 0}));
    Clerk().TakeItem(Spawn(kCoffee));
    EXPECT_EQ(Shows(1), (Shown{"hand_slot_full", kCoffee}));
    // Fetched before the removal, so that the same object can be checked afterwards for its return
    // to the pool.
    const Food* copy = slots_[0]->activeFood.get();
    Clerk().RemoveItem(kTowel);
    EXPECT_EQ(Shows(0), (Shown{"hand_slot_empty", 0}));
    EXPECT_TRUE(copy->isPooled());
    EXPECT_EQ(Shows(1), (Shown{"hand_slot_full", kCoffee}));
}

TEST_F(HandItemSlotTest, ASlotBoundLaterShowsWhatTheHandAlreadyHolds) {
    Clerk().TakeItem(Spawn(kTowel));
    engine::GameObject& late = scene().CreateRoot("Late");
    HandItemSlot& slot = BuildHandSlot(late, AssistantCharacter::kLeft, Clerk(), {0, 0, 0});
    EXPECT_FALSE(slot.activeFood);  // not started yet
    Frames(1);
    ASSERT_TRUE(slot.activeFood);
    EXPECT_EQ(slot.activeFood->FoodId(), kTowel);
}

TEST_F(HandItemSlotTest, TappingASlotThrowsItsItemAway) {
    GameController& game = level_->CreateChild("Game").AddComponent<GameController>();
    StartLevel();
    auto& input = eng().system<engine::InputRouter>();
    Clerk().TakeItem(Spawn(kTowel));
    Clerk().TakeItem(Spawn(kFlower));
    input.TapNamed("HandSlot_0");
    EXPECT_EQ(game.throwCount, 1);
    EXPECT_EQ(Shows(0), (Shown{"hand_slot_empty", 0}));
    input.TapNamed("HandSlot_0");  // nothing left to throw
    EXPECT_EQ(game.throwCount, 1);
    // A tap on an empty hand is silent, so the single bubble counted at the end comes from the
    // refused flower alone.
    EXPECT_TRUE(Clerk().shownBubbles().empty());
    input.TapNamed("HandSlot_1");  // may not be thrown
    EXPECT_EQ(game.throwCount, 1);
    EXPECT_EQ(Shows(1), (Shown{"hand_slot_full", kFlower}));
    EXPECT_EQ(Clerk().shownBubbles().size(), 1u);
}

}  // namespace
}  // namespace velmora::testing
