/*
 * Supplies the steps that lobby tests are built from: prepare a save, leave the splash, arrive,
 * start a level, let a bot play it and return. Taps on the lobby and result screens end in
 * TapObject, which taps the screen at the object's centre, so the tap is routed by position and
 * not handed to the object. HavePassed and ClaimedTodaysDailyReward belong before TapSplashPlay;
 * ArriveInLobby, PlayFromLobby, PlayRunningLevelAs and LeaveResultToLobby then follow in that
 * order, and the last one arrives in the lobby again by itself.
 */
#include "screens/lobby/lobby_loop_test.hpp"

#include <algorithm>
#include <stdexcept>

#include "ads/ad_card.hpp"
#include "bots/bot_play.hpp"
#include "bots/bot_policy.hpp"
#include "data/hotel_data_controller.hpp"
#include "data/level_data.hpp"
#include "engine/input/input_router.hpp"
#include "engine/random/random.hpp"
#include "engine/scene/open_scenes.hpp"
#include "engine/screens/screen_machine.hpp"
#include "engine/settings/settings.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "level/game_controller.hpp"
#include "screens/economy/daily_reward.hpp"
#include "screens/lobby/lobby_effect.hpp"

namespace velmora::testing {

std::vector<engine::Scene*> LobbyLoopTest::OpenScenes() {
    return engine::OpenScenesActiveFirst(eng().scenes());
}

engine::GameObject* LobbyLoopTest::FindNamed(const std::string& name) {
    return engine::FindActiveObject(eng().scenes(), name);
}

// Searches the active scene alone and by full path, whereas TapOn searches by name for an active
// object.
engine::TapOutcome LobbyLoopTest::TapPath(const std::string& path) {
    engine::Scene* scene = eng().scenes().activeScene();
    return TapObject(scene ? scene->Find(path) : nullptr, path);
}

engine::TapOutcome LobbyLoopTest::TapOn(const std::string& name) {
    return TapObject(FindNamed(name), name);
}

// A null object fails the test here and gives NotFound. An object without a RectTransform also
// gives NotFound but records no failure, so callers check the outcome.
engine::TapOutcome LobbyLoopTest::TapObject(engine::GameObject* object, const std::string& what) {
    EXPECT_NE(object, nullptr) << what;
    const auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) {
        return engine::TapOutcome::NotFound;
    }
    const engine::Vec2 point = rect->ScreenRect().center();
    return eng().system<engine::InputRouter>().TapAt(point.x, point.y);
}

void LobbyLoopTest::HavePassed(int hotel, int upTo) {
    const HotelDataController* hotels = HotelDataController::Instance(eng());
    for (int h = 1; h <= hotel; ++h) {
        // Earlier hotels are filled up to their requirement and the last one up to upTo:
        // HavePassed(2, 5) marks all the required levels of hotel 1 and levels 1 to 5 of hotel 2.
        const int last = h < hotel ? hotels->GetHotelDataById(h)->requirement : upTo;
        for (int id = 1; id <= last; ++id) {
            data().GetLevelById(h, id)->level = 1;
        }
    }
    // Has to follow the marks above, because the current level is worked out from what has been
    // passed; the upgrade lookup below then uses that level.
    levels().InitCurrentLevel();
    // ...and has been shown the upgrade recommended for the next level already.
    const LevelData& next = *levels().currentLevel;
    if (const auto recommended = hotels->GetUpgradeProgress(next.chapter, next.id)) {
        save().tutorialsData.push_back(recommended->first + recommended->second);
    }
    data().SaveData();
}

void LobbyLoopTest::ClaimedTodaysDailyReward() {
    // Stores today as the last day claimed, with the day computed by the controller itself so that
    // both sides agree on it.
    eng().settings().SetInt(DailyRewardController::kLastDayKey,
                            DailyRewardController::Today(eng()));
}

void LobbyLoopTest::TapSplashPlay(const std::string& scene) {
    ASSERT_EQ(TapOn("PlayButton"), engine::TapOutcome::Ui);
    StepUntil([&] { return SceneSettled(scene); });
}

LobbyState& LobbyLoopTest::lobby() {
    LobbyState* found = LobbyState::Find(eng());
    if (!found) {
        // A reference cannot be null, so a call made outside the lobby ends in an exception with a
        // clear message.
        throw std::runtime_error("no lobby in the active scene");
    }
    return *found;
}

std::string LobbyLoopTest::SubState() {
    // Goes through lobby() and so throws when no lobby is open; the marker text covers a lobby
    // without a machine.
    engine::ScreenMachine* machine = lobby().subStateMachine.get();
    return machine ? machine->currentStateName() : "<no machine>";
}

void LobbyLoopTest::ArriveInLobby() {
    SCOPED_TRACE("arriving from " + ActiveScene() +
                 (FindComponent<AdCard>() ? " under an advert" : ""));
    StepUntil([&] { return SceneSettled("Menu"); });
    // lobby() throws without a lobby in the active scene, so the wait for the settled menu must
    // come first.
    StepUntil([&] { return !lobby().arrivalRunning(); }, kFps * 5);
}

void LobbyLoopTest::PlayFromLobby() {
    ASSERT_EQ(TapOn("PlayButton"), engine::TapOutcome::Ui);
    Frames(1);
    // Play may open the panel or lead straight to the level, so the second tap is made just when
    // the panel is current.
    if (SubState() == "PlayPanelState") {
        RealSeconds(0.5);
        ASSERT_EQ(TapPath("SubCanvas/SubStateMachine/PlayPanelState/Window/PlayButton"),
                  engine::TapOutcome::Ui);
    }
    StepUntil([&] {
        // The name is read afresh on every check, because the active scene changes during the
        // wait.
        const std::string scene = ActiveScene();
        return scene.rfind("Hotel_", 0) == 0 && SceneSettled(scene);
    });
}

void LobbyLoopTest::PlayRunningLevelAs(BotPolicyKind policy, bool expectWin) {
    GameController* loop = GameController::Instance(eng());
    ASSERT_NE(loop, nullptr);
    ASSERT_TRUE(loop->currentLevel);
    // A player through taps only: the planner plays to win (taking the free first second chance,
    // as a player would), the idle bot lets the clock run out.
    const std::unique_ptr<BotPolicy> bot = MakeBotPolicy(policy);
    // A fixed seed and a stream of its own let the bot's choices repeat from run to run.
    engine::Random random(kTestSeed, kBotRandomStream);
    const auto layout = RunningLevelLayout(eng());
    const BotPlayOutcome outcome =
        PlayRunningLevel(eng(), *bot, random, layout ? &*layout : nullptr,
                         LevelFrameBudget(loop->currentLevel->limitTime), SecondChances::TakeFree);
    ASSERT_TRUE(outcome.ended) << outcome.error;
    // A missing result is replaced by the opposite of what is expected, so it fails as well: with
    // expectWin true it counts as false.
    ASSERT_EQ(outcome.won.value_or(!expectWin), expectWin)
        << "level " << loop->currentLevel->chapter << "_" << loop->currentLevel->id;
    // The bot's run can end before the loop reaches Result, and LeaveResultToLobby needs the
    // result screen.
    StepUntil([&] { return loop->phase() == GameController::Phase::Result; }, kFps * 10);
}

void LobbyLoopTest::LeaveResultToLobby(bool won) {
    const std::string button = won ? "WinContinueButton" : "LoseQuitButton";
    StepUntil([&] { return FindNamed(button) != nullptr; }, kFps * 5);
    // The win's tally counts up first and presses before it is done are ignored, and a
    // full-screen advert may come over the screen: the player closes the advert once its close
    // button is up and presses again until the screen goes.
    RealSeconds(2);
    // Held weakly: the level's scene goes away once a press is taken.
    const engine::Ref<GameController> loop(GameController::Instance(eng()));
    const std::string result = won ? "WinState" : "LoseState";
    // Looks at most 40 times, waiting half a second or a second after each, so a screen that will
    // not go cannot hang the test. The advert is handled first, since it may cover the button.
    for (int look = 0; look < 40 && !SceneSettled("Menu"); ++look) {
        if (CloseAdvertIfShown()) {
            RealSeconds(0.5);
        } else if (loop && loop->mainStateMachine &&
                   loop->mainStateMachine->currentStateName() == result && FindNamed(button)) {
            ASSERT_EQ(TapOn(button), engine::TapOutcome::Ui);
            RealSeconds(1);
        } else {
            RealSeconds(0.5);
        }
    }
    ArriveInLobby();
}

bool LobbyLoopTest::CloseAdvertIfShown() {
    AdCard* card = FindComponent<AdCard>();
    // A card that is already closing counts as none, so the caller waits for it to go instead of
    // pressing again.
    if (!card || !card->gameObject().activeInHierarchy() || card->isClosing()) {
        return false;
    }
    // Allows one second more than the time after which the card may be closed.
    StepUntil([&] { return card->canClose(); }, kFps * (AdCard::kCloseAfterSeconds + 1));
    engine::Button* close = card->closeButton();
    EXPECT_NE(close, nullptr);
    if (close) {
        EXPECT_EQ(TapObject(&close->gameObject(), "the advert's close button"),
                  engine::TapOutcome::Ui);
    }
    return true;
}

std::string LobbyLoopTest::ProgressText() {
    const LobbyEffect* effect = lobby().lobbyEffect.get();
    // The marker stands in for a missing effect or number, so a comparison fails with readable
    // text instead of a null access.
    return effect && effect->progressNumber ? effect->progressNumber->text : "<no progress box>";
}

}  // namespace velmora::testing
