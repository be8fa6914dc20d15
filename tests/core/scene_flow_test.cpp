/*
 * Follows the game from boot to splash and on to the menu or a level, checking the order and
 * timing of scene changes. Tests about the boot itself choose the state of the remote config
 * fetch; the others first go to the splash and then ask the SceneController or tap the play
 * button. A change brings up the Loading scene, removes the old scene, builds and activates the
 * new one and then fades the loading screen out, all on real time. Requests that cannot be met are
 * refused and leave the current scene running. The last test drives the same flow through text
 * commands.
 */
#include <gtest/gtest.h>

#include "core/booted_game.hpp"
#include "core/load_scene_controller.hpp"
#include "data/data_controller.hpp"
#include "data/level_data_controller.hpp"
#include "data/player_classify_controller.hpp"
#include "engine/automation/driver.hpp"
#include "engine/scene/async_scene_loader.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "online/local_analytics.hpp"

namespace velmora::testing {
namespace {

using SceneFlowTest = BootedGameTest;

TEST_F(SceneFlowTest, SplashLoadsAtOnceWhenRemoteConfigIsUnavailable) {
    Boot(RemoteFetchStatus::Unavailable);
    StepUntil([&] { return SceneSettled("Splash"); }, 5 * 60);
    EXPECT_EQ(eng().scenes().GetScene("Boot"), nullptr);
    // A pending fetch may hold the splash back for 4 s, so being settled before that shows that no
    // such wait took place.
    EXPECT_LT(eng().time().realtimeSinceStartup(), 4.0);
}

// Brackets the limit from both sides: nothing loads at 3.9 s, and the loading scene is there at
// 4.1 s.
TEST_F(SceneFlowTest, SplashWaitsForAPendingFetchAtMostFourSeconds) {
    Boot(RemoteFetchStatus::Pending);
    Seconds(3.9);
    EXPECT_EQ(eng().scenes().GetScene("Splash"), nullptr);
    EXPECT_EQ(eng().scenes().GetScene("Loading"), nullptr);
    EXPECT_EQ(DataController::Instance(eng()), nullptr) << "the catalogue waits for the splash";
    Seconds(0.2);
    EXPECT_NE(eng().scenes().GetScene("Loading"), nullptr);
    StepUntil([&] { return SceneSettled("Splash"); });
    // Loaded exactly once, even when the fetch ends later.
    remote_->SetFetchStatus(RemoteFetchStatus::Completed);
    // Gives a second load, set off by the late result, time to show itself. The count of 1 is the
    // splash's own change.
    Seconds(3);
    EXPECT_EQ(SceneController::Instance(eng())->completedChanges(), 1);
}

// A failed fetch ends the wait just as well: the loading scene must follow within a few frames,
// long before the 4 s limit.
TEST_F(SceneFlowTest, SplashFollowsAFetchThatEndsEarly) {
    Boot(RemoteFetchStatus::Pending);
    Seconds(1);
    EXPECT_EQ(eng().scenes().GetScene("Loading"), nullptr);
    remote_->SetFetchStatus(RemoteFetchStatus::Failed);
    StepUntil([&] { return eng().scenes().GetScene("Loading") != nullptr; }, 10);
    EXPECT_NE(DataController::Instance(eng()), nullptr);
}

TEST_F(SceneFlowTest, ProgressBarNeverMovesBackAndFillsOnlyWithTheNewSceneActive) {
    BootToSplash();
    ASSERT_TRUE(SceneController::Instance(eng())->LoadScene("Menu"));
    float last = 0;
    bool sawBar = false;
    for (int frame = 0; frame < 10 * 60 && SceneController::Instance(eng())->isChanging();
         ++frame) {
        Frames(1);
        engine::GameObject* mask = eng().scenes().Find("LoadingCanvas/BarMask");
        // The bar does not exist, or is hidden, for part of the change; those frames say nothing
        // about progress.
        if (!mask || !mask->activeInHierarchy()) {
            continue;
        }
        auto* loading = eng().scenes().Find("LoadingCanvas")->GetComponent<LoadSceneController>();
        const float width = mask->GetComponent<engine::RectTransform>()->size().x;
        // The bar fills by widening its mask, so the share of the original width is the progress:
        // half the width gives 0.5.
        const float progress = width / loading->originMaskWidth;
        sawBar = true;
        // The small margin absorbs float rounding, so only a real step back fails.
        EXPECT_GE(progress + 1e-4f, last) << "frame " << frame;
        // Full is taken as 0.999, since the width is a float and may miss exactly 1.
        if (progress >= 0.999f) {
            EXPECT_EQ(ActiveScene(), "Menu") << "the bar is full before the new scene is active";
            ASSERT_NE(eng().scenes().GetScene("Menu"), nullptr);
            EXPECT_TRUE(eng().scenes().GetScene("Menu")->isLoaded());
        } else {
            EXPECT_NE(ActiveScene(), "Menu");
        }
        last = progress;
    }
    // Frames without a bar are skipped above, so this makes sure that the loop's checks ran at
    // all.
    EXPECT_TRUE(sawBar);
    EXPECT_GE(last, 0.999f);
    EXPECT_TRUE(SceneSettled("Menu"));
    EXPECT_EQ(eng().scenes().GetScene("Splash"), nullptr);
    EXPECT_EQ(eng().scenes().GetScene("Loading"), nullptr);
}

TEST_F(SceneFlowTest, SceneChangeCompletesWhileTimeIsFrozen) {
    BootToSplash();
    // The hold has to stay in scope for the whole change, since it is what keeps time frozen.
    engine::FreezeHold pause = eng().time().Freeze("pause");
    const engine::Micros game = eng().time().gameMicros();
    ASSERT_TRUE(SceneController::Instance(eng())->LoadScene("Menu"));
    StepUntil([&] { return SceneSettled("Menu"); }, 5 * 60);
    EXPECT_TRUE(pause.held()) << "the change leaves other screens' freezes alone";
    // Game time has not moved at all, so no part of the change can have waited for it.
    EXPECT_EQ(eng().time().gameMicros(), game);
}

TEST_F(SceneFlowTest, SceneChangeKeepsItsRealTimeWaits) {
    BootToSplash();
    // A time scale of 0 stops game time, so waits measured on it would never end.
    eng().time().SetTimeScale(0);
    ASSERT_TRUE(SceneController::Instance(eng())->LoadScene("Menu"));
    auto& scenes = eng().scenes();
    // Negative means not seen yet; mark() writes a time only once, so each value is the first
    // frame in which its condition held.
    double loadingUp = -1, oldGone = -1, newBuilt = -1, newActive = -1, loadingGone = -1;
    auto mark = [&](double& at, bool now) {
        if (at < 0 && now) {
            at = eng().time().realtimeSinceStartup();
        }
    };
    for (int frame = 0; frame < 10 * 60 && loadingGone < 0; ++frame) {
        Frames(1);
        const engine::Scene* loading = scenes.GetScene("Loading");
        mark(loadingUp, loading && loading->isLoaded());
        mark(oldGone, scenes.GetScene("Splash") == nullptr);
        mark(newBuilt, scenes.GetScene("Menu") != nullptr);
        mark(newActive, ActiveScene() == "Menu");
        // There is no loading scene before it comes up either, so its absence counts only once the
        // new scene is active. That is why newActive is marked first.
        mark(loadingGone, newActive >= 0 && loading == nullptr);
    }
    // The times are sampled once a frame, so the upper bounds allow a few frames: 0.4 s may grow
    // to 0.45 s, and 0.5 s to 0.55 s.
    constexpr double kFrame = 1.0 / 60;
    ASSERT_GE(loadingGone, 0) << "the change did not end";
    // The old scene stays under the loading screen for 0.4 s, then goes.
    EXPECT_GE(oldGone - loadingUp, 0.4);
    EXPECT_LE(oldGone - loadingUp, 0.4 + 3 * kFrame);
    // The new scene starts loading 0.1 s after the old one started to go.
    EXPECT_GE(newBuilt - oldGone, 0.1);
    EXPECT_LE(newBuilt - oldGone, 0.1 + 4 * kFrame);
    // The loading screen fades away and goes 0.5 s after the new scene is active.
    EXPECT_GE(loadingGone - newActive, 0.5);
    EXPECT_LE(loadingGone - newActive, 0.5 + 3 * kFrame);
}

// Time scale 0 again rules out game time, so the fade can only advance on the real clock.
TEST_F(SceneFlowTest, LoadingScreenFadesInWithAnEaseInOnRealTime) {
    BootToSplash();
    eng().time().SetTimeScale(0);
    ASSERT_TRUE(SceneController::Instance(eng())->LoadScene("Menu"));
    LoadSceneController* loading = nullptr;
    StepUntil([&] {
        engine::GameObject* canvas = eng().scenes().Find("LoadingCanvas");
        loading = canvas && canvas->activeInHierarchy()
                      ? canvas->GetComponent<LoadSceneController>()
                      : nullptr;
        return loading != nullptr;
    });
    EXPECT_LT(loading->screenAlpha(), 0.01f) << "starts transparent";
    auto* text = eng().scenes().Find("LoadingCanvas/LoadingText")->GetComponent<engine::Text>();
    Seconds(0.25);
    // Halfway through an ease-in the screen is a quarter opaque (a linear fade would be at half).
    EXPECT_NEAR(loading->screenAlpha(), 0.25f, 0.06f);
    EXPECT_FLOAT_EQ(text->color.a, 0) << "no text over a screen that is not opaque yet";
    // Brings the total to 0.55 s, just past the end of the fade.
    Seconds(0.3);
    EXPECT_FLOAT_EQ(loading->screenAlpha(), 1);
    ASSERT_FALSE(loading->images.empty());
    for (const auto& image : loading->images) {
        EXPECT_EQ(image->color, (engine::Color{1, 1, 1, 1}));
    }
}

TEST_F(SceneFlowTest, ReloadingTheActiveSceneLeavesOneFreshCopy) {
    BootToSplash();
    // Old and new copy share a name, so only a reference to the old scene can show that it went.
    engine::Ref<engine::Scene> old(*eng().scenes().GetScene("Splash"));
    ASSERT_TRUE(SceneController::Instance(eng())->LoadScene("Splash"));
    // The splash is active before and after the reload, so its name cannot tell when the change is
    // over. The count can: the first change was the boot's, the second is this one.
    StepUntil([&] { return SceneController::Instance(eng())->completedChanges() == 2; });
    EXPECT_FALSE(old);
    int copies = 0;
    for (const auto& s : eng().scenes().Scenes()) {
        // Entries of the scene list are tested for null before their name is read.
        copies += s && s->name() == "Splash" ? 1 : 0;
    }
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(ActiveScene(), "Splash");
    EXPECT_NE(eng().scenes().Find("SplashCanvas/PlayButton"), nullptr);
}

TEST_F(SceneFlowTest, GameCodeCannotLoadTheGamesOwnScenesOrLevelsTheCatalogueLacks) {
    BootToSplash();
    SceneController* scenes = SceneController::Instance(eng());
    // The first two are the game's own scenes. The others look like level names, but one has
    // numbers that the catalogue lacks and the other has no numbers at all.
    for (const char* name : {"Loading", "DontDestroyOnLoad", "Hotel_9_9", "Hotel_abc"}) {
        EXPECT_FALSE(scenes->LoadScene(name)) << name;
    }
    EXPECT_FALSE(scenes->isChanging());
    // Below the scene flow too: the loader has no level scene the catalogue lacks.
    auto& loader = eng().system<engine::AsyncSceneLoader>();
    // The loader throws for an unknown scene, while the SceneController answers the same request
    // with false.
    EXPECT_THROW(loader.LoadSceneAsync("Hotel_9_9"), engine::SceneNotFoundError);
    EXPECT_TRUE(loader.HasBuilder("Hotel_1_2"));
    EXPECT_TRUE(scenes->LoadScene("Hotel_1_2"));
}

TEST_F(SceneFlowTest, SecondChangeWhileOneRunsIsRefused) {
    BootToSplash();
    ASSERT_TRUE(SceneController::Instance(eng())->LoadScene("Menu"));
    Frames(5);
    EXPECT_FALSE(SceneController::Instance(eng())->LoadScene("Hotel_1_2"));
    StepUntil([&] { return SceneSettled("Menu"); });
    // Time enough for the refused request to run if it had been kept for later instead of dropped.
    Seconds(3);
    EXPECT_EQ(ActiveScene(), "Menu");
    EXPECT_EQ(eng().scenes().GetScene("Hotel_1_2"), nullptr);
}

TEST_F(SceneFlowTest, UnknownSceneIsRefusedAndTheGameGoesOn) {
    BootToSplash();
    EXPECT_FALSE(SceneController::Instance(eng())->LoadScene("Nowhere"));
    EXPECT_FALSE(SceneController::Instance(eng())->isChanging());
    // Runs on for some frames, so a change that started late in spite of the refusal would be
    // noticed.
    Frames(10);
    EXPECT_EQ(ActiveScene(), "Splash");
}

TEST_F(SceneFlowTest, NewPlayerGoesToTheFirstLevelAndASecondTapDoesNothing) {
    BootToSplash();
    ASSERT_EQ(Tap("PlayButton"), engine::TapOutcome::Ui);
    ASSERT_TRUE(SceneController::Instance(eng())->isChanging());
    Frames(1);
    // The button still takes the tap while the change runs, but the tap must not start another
    // change.
    EXPECT_EQ(Tap("PlayButton"), engine::TapOutcome::Ui);
    StepUntil([&] { return SceneSettled("Hotel_1_1"); });
    // The splash at boot and the level make two; a second change from the extra tap would make
    // three.
    EXPECT_EQ(SceneController::Instance(eng())->completedChanges(), 2);
    const auto level = LevelDataController::Instance(eng())->currentLevel;
    ASSERT_TRUE(level);
    EXPECT_EQ(level->chapter, 1);
    EXPECT_EQ(level->id, 1);
    // Casting to a reference throws if the game runs with other analytics, so the test cannot pass
    // by counting in the wrong place.
    auto& analytics = dynamic_cast<LocalAnalytics&>(eng().system<GameServices>().analytics());
    EXPECT_EQ(analytics.CountOf("tutorial_begin"), 1);
    EXPECT_NE(eng().scenes().Find("GameController"), nullptr);
}

TEST_F(SceneFlowTest, ReturningPlayerGoesToTheMenu) {
    BootToSplash();
    DataController* data = DataController::Instance(eng());
    ASSERT_TRUE(data && data->isLoaded());
    LevelState* first = data->GetLevelById(1, 1);
    ASSERT_NE(first, nullptr);
    // Writes into the state that the controller holds; progress in the first level is what makes
    // the play button lead to the menu. It must be set before the tap, since the tap picks the
    // scene.
    first->level = 1;
    Tap("PlayButton");
    StepUntil([&] { return SceneSettled("Menu"); });
    auto& analytics = dynamic_cast<LocalAnalytics&>(eng().system<GameServices>().analytics());
    EXPECT_EQ(analytics.CountOf("tutorial_begin"), 0);
}

TEST_F(SceneFlowTest, PlayButtonWaitsForTheSave) {
    Boot(RemoteFetchStatus::Unavailable);
    StepUntil([&] {
        return eng().scenes().Find("SplashCanvas/PlayButton") != nullptr &&
               eng().scenes().Find("SplashCanvas/PlayButton")->activeInHierarchy();
    });
    auto* button = eng().scenes().Find("SplashCanvas/PlayButton")->GetComponent<engine::Button>();
    // The save may already be loaded when the button appears, so the blocked state is checked only
    // if it is still there to see.
    if (!DataController::Instance(eng())->isLoaded()) {
        EXPECT_FALSE(button->IsInteractableNow());
    }
    StepUntil([&] { return DataController::Instance(eng())->isLoaded(); });
    // One frame lets the button take up the loaded state.
    Frames(1);
    EXPECT_TRUE(button->IsInteractableNow());
}

TEST_F(SceneFlowTest, VersionLabelGainsTheClassificationASecondLater) {
    Boot();
    engine::Text* label = nullptr;
    StepUntil([&] {
        engine::GameObject* o = eng().scenes().Find("SplashCanvas/VersionText");
        label = o && o->activeInHierarchy() ? o->GetComponent<engine::Text>() : nullptr;
        // The label can be active before it has its text, so both are awaited; the second that
        // follows is measured from here.
        return label && !label->text.empty();
    });
    const auto version = eng().assets().Load("build_version");
    ASSERT_TRUE(version);
    // A copy, because the label's own text changes later and is compared with this one.
    const std::string shown = label->text;
    // rfind with position 0 matches only at the start, so this tests the prefix. For "Ver 1.2",
    // substr(4) then leaves "1.2" to be found in the version asset.
    EXPECT_EQ(shown.rfind("Ver ", 0), 0u) << shown;
    EXPECT_NE(version->text.find(shown.substr(4)), std::string::npos) << shown;
    Seconds(0.9);
    EXPECT_EQ(label->text, shown);
    Seconds(0.2);
    const int level = PlayerClassifyController::Instance(eng())->GetPlayerClassifyLevel();
    // With the first text "Ver 1.2" and level 3, the label reads "Ver 1.2t3".
    EXPECT_EQ(label->text, shown + "t" + std::to_string(level));
}

TEST_F(SceneFlowTest, DriverAnswersErrorsAndGoesOn) {
    BootToSplash();
    engine::Driver driver(eng());
    // Has to come before the first Execute that uses one of the game's commands, such as loading a
    // scene.
    game_->RegisterDriverCommands(driver);
    // Answers are text, so the tests search them for fragments. A failed command must answer with
    // ok false and leave the driver usable for the next one.
    EXPECT_NE(driver.Execute("tap NoSuchButton").find("\"ok\":false"), std::string::npos);
    EXPECT_NE(driver.Execute("frobnicate").find("\"ok\":false"), std::string::npos);
    EXPECT_NE(driver.Execute("load Nowhere").find("\"ok\":false"), std::string::npos);
    EXPECT_NE(driver.Execute("set-clock yesterday").find("\"ok\":false"), std::string::npos);
    // Still the splash: none of the failed commands above, the refused load among them, has moved
    // the game.
    EXPECT_NE(driver.Execute("scene").find("\"active\":\"Splash\""), std::string::npos);
    EXPECT_NE(driver.Execute("tree PlayButton").find("\"text\":\"Play\""), std::string::npos);
    EXPECT_NE(driver.Execute("set-clock 2030-05-01T10:00:00Z").find("2030-05-01T10:00:00"),
              std::string::npos);
    const std::string loading = driver.Execute("load Menu");
    EXPECT_NE(loading.find("\"ok\":true"), std::string::npos) << loading;
    const std::string again = driver.Execute("load Menu");
    EXPECT_NE(again.find("already running"), std::string::npos) << again;
    // Runs the game until the change is over; the loads above only start it and return at once.
    driver.Execute("wait 4");
    EXPECT_NE(driver.Execute("scene").find("\"active\":\"Menu\""), std::string::npos);
    // The menu has a button of the same name, and for this new player it leads to the first level.
    EXPECT_NE(driver.Execute("tap PlayButton").find("\"ok\":true"), std::string::npos);
    driver.Execute("wait 4");
    EXPECT_NE(driver.Execute("scene").find("\"active\":\"Hotel_1_1\""), std::string::npos);
}

}  // namespace
}  // namespace velmora::testing
