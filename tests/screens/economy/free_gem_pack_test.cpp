#include "screens/economy/free_gem_pack.hpp"

#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "screens/economy/reward_test.hpp"

namespace velmora::testing {
namespace {

class FreeGemPackTest : public RewardTest {
protected:
    // The gift's button on a canvas of its own over the splash screen.
    engine::GameObject& MakeButton() {
        engine::GameObject& canvas = eng().scenes().activeScene()->CreateRoot("GiftCanvas");
        canvas.AddComponent<engine::Canvas>().sortOrder = 5;
        engine::GameObject& button = canvas.CreateChild("FreeGemStarterButton");
        button.AddComponent<engine::RectTransform>().Place({0.1f, 0.5f}, {96, 96});
        button.AddComponent<engine::Image>().sprite = "button_free_gem";
        button.AddComponent<engine::Button>();
        button.AddComponent<FreeGemPack>();
        return button;
    }
};

// The first press (even doubled in one frame) hides the button for good and brings one panel of
// 60 gems without an advert offer; its claim pays them once.
TEST_F(FreeGemPackTest, TheGiftGivesSixtyGemsOnceAndThenStaysHidden) {
    const int gems = data().Gem();
    engine::GameObject& button = MakeButton();
    ASSERT_TRUE(button.activeInHierarchy());
    ASSERT_EQ(TapAtObject(button), engine::TapOutcome::Ui);
    TapAtObject(button);
    EXPECT_FALSE(button.activeSelf());
    EXPECT_EQ(eng().settings().GetInt(FreeGemPack::kSettingKey, 0), 1);
    UntilRewardsShow();
    RewardPanel& gift = *panel();
    EXPECT_EQ(gift.pack().id, FreeGemPack::kPackId);
    EXPECT_EQ(gift.ShownAmount(kGemSlot), "x60");
    EXPECT_FALSE(gift.isAdOffered());
    EXPECT_EQ(data().Gem(), gems);
    ASSERT_EQ(TapAtObject("States/RewardState/Buttons/ClaimButton"), engine::TapOutcome::Ui);
    Frames(2);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(data().Gem(), gems + 60);

    engine::GameObject& later = MakeButton();
    EXPECT_FALSE(later.activeSelf());
}

}  // namespace
}  // namespace velmora::testing
