#pragma once

#include <functional>
#include <string>
#include <utility>

#include "core/scene_controller.hpp"
#include "data/data_controller.hpp"
#include "engine/scene/scene.hpp"
#include "level/level_scene_test.hpp"
#include "online/game_services.hpp"
#include "online/i_ad_service.hpp"

namespace velmora::testing {

// An advert network whose readiness the test sets and whose advert ends when the test says so
// (its answer arrives on a later frame than the Show call, as a real network's does).
class ScriptedAds : public IAdService {
public:
    bool ready = true;
    int shown = 0;
    std::function<void(AdResult)> pending;

    bool IsRewardedReady(const std::string&) const override { return ready; }
    void ShowRewarded(const std::string&, std::function<void(AdResult)> done) override {
        ++shown;
        pending = std::move(done);
    }
    bool IsInterstitialReady(const std::string&) const override { return false; }
    void ShowInterstitial(const std::string&, std::function<void(AdResult)> done) override {
        done(AdResult::Failed);
    }
    bool isShowing() const override { return static_cast<bool>(pending); }
    // Ends the advert on screen with `result`.
    void Finish(AdResult result) {
        auto done = std::move(pending);
        pending = nullptr;
        done(result);
    }
};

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
