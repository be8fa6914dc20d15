#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/fake_ad_service.hpp"
#include "core/booted_game.hpp"
#include "data/data_controller.hpp"
#include "engine/input/input_router.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "online/game_services.hpp"
#include "screens/economy/reward_panel.hpp"

namespace velmora::testing {

// A booted game on the splash screen with its save loaded and a scripted advert network, for the
// reward pop-ups. Every press is a tap at the button's screen point.
class RewardTest : public BootedGameTest {
protected:
    void SetUp() override {
        BootToSplash();
        ads_ = &static_cast<FakeAdService&>(
            eng().system<GameServices>().SetAds(std::make_unique<FakeAdService>(eng())));
    }
    DataController& data() { return *DataController::Instance(eng()); }
    RewardPanel* panel() { return RewardPanel::Find(eng()); }
    // Taps the middle of the object at `path` (a scene path or a path under the reward panel)
    // without stepping.
    engine::TapOutcome TapAtObject(const std::string& path) {
        engine::GameObject* object = nullptr;
        if (RewardPanel* open = panel()) {
            object = open->gameObject().FindChild(path);
        }
        if (!object) {
            object = eng().scenes().Find(path);
        }
        EXPECT_NE(object, nullptr) << path;
        if (!object) {
            return engine::TapOutcome::Nothing;
        }
        const engine::Vec2 at =
            object->GetComponent<engine::RectTransform>()->ScreenRect().center();
        return eng().system<engine::InputRouter>().TapAt(at.x, at.y);
    }
    engine::TapOutcome TapAtObject(engine::GameObject& object) {
        const engine::Vec2 at = object.GetComponent<engine::RectTransform>()->ScreenRect().center();
        return eng().system<engine::InputRouter>().TapAt(at.x, at.y);
    }
    // Steps until the open panel shows its rewards.
    void UntilRewardsShow() {
        StepUntil([&] { return panel() && panel()->isShowingRewards(); }, 10 * 60);
    }

    FakeAdService* ads_ = nullptr;
};

}  // namespace velmora::testing
