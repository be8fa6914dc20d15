#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/test_game.hpp"
#include "core/game.hpp"
#include "core/scene_controller.hpp"
#include "engine/engine.hpp"
#include "engine/input/input_router.hpp"
#include "online/game_services.hpp"
#include "online/local_remote_config.hpp"

namespace velmora::testing {

// A whole game on the manual clock in a temporary data folder. The remote configuration starts in
// the state a test gives it (unavailable, as it is without a backend, unless told otherwise).
class BootedGameTest : public ::testing::Test {
protected:
    BootedGameTest() : game_(std::make_unique<Game>(TestOptions(dir_.path()))) {}

    void Boot(RemoteFetchStatus status = RemoteFetchStatus::Unavailable) {
        auto remote = std::make_unique<LocalRemoteConfig>();
        remote->SetFetchStatus(status);
        remote_ = remote.get();
        eng().system<GameServices>().SetRemoteConfig(std::move(remote));
        game_->Boot();
    }

    engine::Engine& eng() { return game_->engine(); }
    void Frames(int n) { eng().StepFrames(n); }
    void Seconds(double s) { eng().StepSeconds(s); }
    void StepUntil(const std::function<bool()>& condition, int maxFrames = 60 * 60) {
        ASSERT_TRUE(eng().StepUntil(condition, maxFrames))
            << "condition not met in " << maxFrames << " frames";
    }
    std::string ActiveScene() {
        const engine::Scene* s = eng().scenes().activeScene();
        return s ? s->name() : "";
    }
    bool SceneSettled(const std::string& name) {
        const SceneController* scenes = SceneController::Instance(eng());
        return ActiveScene() == name && scenes && !scenes->isChanging();
    }
    engine::TapOutcome Tap(const std::string& name) {
        return eng().system<engine::InputRouter>().TapNamed(name);
    }
    // Boots and waits for the splash screen with the save loaded.
    void BootToSplash() {
        Boot();
        StepUntil([&] { return SceneSettled("Splash"); });
        Seconds(1);
    }

    TempDir dir_;
    std::unique_ptr<Game> game_;
    LocalRemoteConfig* remote_ = nullptr;
};

}  // namespace velmora::testing
