#pragma once

#include <functional>
#include <string>
#include <utility>

#include "common/scripted_ads.hpp"
#include "core/scene_controller.hpp"
#include "data/data_controller.hpp"
#include "engine/scene/scene.hpp"
#include "level/level_scene_test.hpp"
#include "online/game_services.hpp"
#include "online/i_ad_service.hpp"

namespace velmora::testing {

// A level of the first hotel played by someone who has passed its first eleven levels, so that
// every boost kind is unlocked, with a scripted advert network.
class BoostLevelTest : public LevelSceneTest {
protected:
    void LoadUnlockedLevel(int level = 1) {
        BootToSplash();
        ads_ = &static_cast<ScriptedAds&>(
            eng().system<GameServices>().SetAds(std::make_unique<ScriptedAds>()));
        for (LevelState& state : data().gameData->levels) {
            if (state.chapterId == 1 && state.id <= 11) {
                state.level = 1;
            }
        }
        const std::string name = "Hotel_1_" + std::to_string(level);
        ASSERT_TRUE(SceneController::Instance(eng())->LoadScene(name)) << name;
        StepUntil([&] { return SceneSettled(name); }, 10 * 60);
    }
    DataController& data() { return *DataController::Instance(eng()); }
    BoostState& stock(BoostType type) {
        return *data().gameData->GetBoost(static_cast<std::int32_t>(type));
    }
    // The level screens' canvas object.
    engine::GameObject& canvas() { return object("LevelScreensCanvas"); }

    ScriptedAds* ads_ = nullptr;
};

}  // namespace velmora::testing
