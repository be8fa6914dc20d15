/*
 * Runs the lobby in a booted game and checks what its hub does on activation, on deactivation,
 * after time in the background and while the player idles. Passed levels, boosts and the gift
 * setting are written before OpenLobby, because the hub settles its hotel, label and buttons while
 * opening. Short delays are bracketed by stepping game time to just before and just after the
 * expected moment. Whole days or hours are skipped by setting the manual clock instead.
 */
#include "screens/lobby/lobby_state.hpp"

#include <algorithm>

#include "core/i_message_handle.hpp"
#include "core/message_manager.hpp"
#include "engine/app/application_events.hpp"
#include "engine/engine.hpp"
#include "engine/time/time_source.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "online/game_services.hpp"
#include "online/local_analytics.hpp"
#include "screens/economy/free_gem_pack.hpp"
#include "screens/lobby/lobby_test_fixture.hpp"
#include "screens/lobby/world_map_controller.hpp"

namespace velmora::testing {
namespace {

// Counts the messages of one type and ignores the others. The watched type is given twice, here
// and to Subscribe, and the two must match or the count stays at zero.
class MessageProbe : public IMessageHandle {
public:
    explicit MessageProbe(VekMessageType watched = VekMessageType::OnChangeScene) : type(watched) {}
    void Handle(const Message& message) override { count += message.type == type ? 1 : 0; }
    VekMessageType type;
    int count = 0;
};

// Builds the key from local time through the lobby's own DayKey, so the expected value cannot
// differ in format from the saved one.
int TodayKey(engine::Engine& engine) {
    return LobbyState::DayKey(engine.time().LocalNow());
}

// With 24 levels of hotel 1 and three of hotel 2 passed, the next level is level 4 of hotel 2. The
// zone, the label and the analytics properties must all agree on that pair.
TEST_F(LobbyTest, ActivationClearsBoostsShowsTheHotelOfTheNextLevelAndCountsTheDay) {
    Pass(1, 24);
    Pass(2, 3);
    // Filled beforehand so that the empty list after opening proves the lobby cleared it.
    levels().boosts = {BoostType::MoveSpeed, BoostType::DoubleCoin};
    OpenLobby();
    EXPECT_TRUE(levels().boosts.empty());
    EXPECT_EQ(levels().worldIndex, 2);
    ASSERT_TRUE(levels().currentLevel);
    EXPECT_EQ(levels().currentLevel->chapter, 2);
    EXPECT_EQ(levels().currentLevel->id, 4);
    ASSERT_TRUE(lobby().activeZone);
    EXPECT_EQ(lobby().activeZone->GetComponent<WorldMapController>()->worldId(), 2);
    EXPECT_EQ(lobby().levelText->text, "Level 4");
    EXPECT_TRUE(lobby().playActive());
    const auto& days = data().gameData->dayPlayed;
    EXPECT_EQ(std::count(days.begin(), days.end(), TodayKey(eng())), 1);
    // The cast is to a reference, so a different analytics service would throw here rather than
    // give a null pointer.
    const auto& properties =
        dynamic_cast<LocalAnalytics&>(eng().system<GameServices>().analytics()).userProperties();
    EXPECT_EQ(properties.at("hotel"), "2");
    EXPECT_EQ(properties.at("player_level"), "2_4");
    EXPECT_EQ(properties.at("days_played"), "1");
    EXPECT_EQ(properties.at("retent_type"), "0");
}

TEST_F(LobbyTest, DayPlayedHoldsOneEntryPerLocalDay) {
    OpenLobby();
    // Going through the splash scene makes the next OpenLobby a fresh activation on the same day.
    ASSERT_TRUE(SceneController::Instance(eng())->LoadScene("Splash"));
    StepUntil([&] { return SceneSettled("Splash"); });
    OpenLobby();
    EXPECT_EQ(data().gameData->dayPlayed.size(), 1u) << "the same day counts once";
    // A direct call on a day already recorded reports false, meaning it added no entry.
    EXPECT_FALSE(lobby().RecordDayPlayed());
    engine::ManualTimeSource* clock = eng().manualClock();
    ASSERT_NE(clock, nullptr);
    // Moved while the lobby is still open, so the new day is first recorded by the activation
    // after the next splash.
    clock->SetUtc(clock->UtcNow().AddDays(1));
    ASSERT_TRUE(SceneController::Instance(eng())->LoadScene("Splash"));
    StepUntil([&] { return SceneSettled("Splash"); });
    OpenLobby();
    ASSERT_EQ(data().gameData->dayPlayed.size(), 2u);
    EXPECT_EQ(data().gameData->dayPlayed.back(), TodayKey(eng()));
    EXPECT_NE(data().gameData->dayPlayed.front(), data().gameData->dayPlayed.back());
}

TEST_F(LobbyTest, LeavingTheHubPublishesOnChangeScene) {
    OpenLobby();
    // Subscribed after the lobby has opened, so the scene change that led here is not counted.
    MessageProbe probe;
    auto connection =
        MessageManager::instance(eng())->Subscribe(VekMessageType::OnChangeScene, &probe);
    Frames(30);
    EXPECT_EQ(probe.count, 0) << "nothing is published while the hub stays";
    lobby().gameObject().SetActive(false);
    // No frame runs after SetActive(false), so the message has to be published during the
    // deactivation itself.
    EXPECT_EQ(probe.count, 1);
}

TEST_F(LobbyTest, ComingBackToTheHubAnnouncesTheHomeScreenASecondLater) {
    OpenLobby();
    Seconds(LobbyState::kFreezeGuardSeconds);
    lobby().gameObject().SetActive(false);
    MessageProbe probe(VekMessageType::OnGoToHomeScreen);
    auto connection =
        MessageManager::instance(eng())->Subscribe(VekMessageType::OnGoToHomeScreen, &probe);
    lobby().gameObject().SetActive(true);
    // The checks fall at 0.9 s and 1.1 s after reactivation, one on each side of the one-second
    // delay.
    Seconds(0.9);
    EXPECT_EQ(probe.count, 0) << "not before a second of game time";
    Seconds(0.2);
    EXPECT_EQ(probe.count, 1);
}

TEST_F(LobbyTest, AHotelWithEveryLevelPassedShowsComingSoonAndADisabledPlay) {
    Pass(1, 24);
    OpenLobby();
    ASSERT_EQ(levels().worldIndex, 2);
    // The lobby opened on hotel 2, because hotel 1 has no level left. Switching back by hand is
    // what brings up a hotel without a next level.
    lobby().ChangeWorld(1);
    Frames(1);
    EXPECT_EQ(lobby().activeZone->GetComponent<WorldMapController>()->worldId(), 1);
    EXPECT_EQ(lobby().levelText->text, "Coming Soon");
    EXPECT_FALSE(lobby().playActive());
    EXPECT_FALSE(lobby().playBtn->GetComponent<engine::Button>()->interactable());
    TapOn(std::string(kHub) + "PlayButton");
    // Gives a scene change time to begin, so that its absence means something.
    Frames(30);
    EXPECT_FALSE(SceneController::Instance(eng())->isChanging())
        << "a disabled Play starts nothing";
    // Checked without a frame in between: the label and Play must be restored by the time
    // ChangeWorld returns.
    lobby().ChangeWorld(2);
    EXPECT_EQ(lobby().levelText->text, "Level 1");
    EXPECT_TRUE(lobby().playActive());
}

// Counted from the tap, the checks fall at 0.05 s (no fog yet), 0.15 s (fog fading in, input
// blocker up), 0.8 s (fog opaque, panel switched) and 1.5 s (both gone). Changing one wait shifts
// every later check.
TEST_F(LobbyTest, TheHotelListOpensBehindTheFogInOrder) {
    Pass(1, 10);
    OpenLobby();
    Seconds(LobbyState::kFreezeGuardSeconds);
    ASSERT_TRUE(ShownAt(std::string(kSide) + "SwitchWorldButton"));
    ASSERT_EQ(TapOn(std::string(kSide) + "SwitchWorldButton"), engine::TapOutcome::Ui);
    Seconds(0.05);
    EXPECT_FALSE(ShownAt("FogCanvas/Fog")) << "the fog waits a tenth of a second";
    Seconds(0.1);
    EXPECT_TRUE(ShownAt("FogCanvas/Fog"));
    EXPECT_TRUE(ShownAt("FogCanvas/BlockRayCast"));
    EXPECT_EQ(SubState(), "EmptyState") << "the panel changes only once the fog covers the hub";
    const auto fogAlpha = [&] {
        return Object("FogCanvas/Fog")->GetComponent<engine::CanvasGroup>()->alpha;
    };
    EXPECT_LT(fogAlpha(), 1.0f) << "the fog is still coming";
    Seconds(0.65);
    EXPECT_EQ(SubState(), "SelectHotelState");
    EXPECT_TRUE(ShownAt("FogCanvas/Fog"));
    EXPECT_FLOAT_EQ(fogAlpha(), 1.0f);
    Seconds(0.7);
    EXPECT_FALSE(ShownAt("FogCanvas/Fog"));
    EXPECT_FALSE(ShownAt("FogCanvas/BlockRayCast"));
    EXPECT_FALSE(lobby().fogBusy());
}

TEST_F(LobbyTest, ReturningFromTheBackgroundCreditsTheHeartsOfTheTimeAway) {
    OpenLobby();
    // Starts from an empty bar stamped now, so the hearts found later can only come from the time
    // away.
    data().SetHeartAndStamp(0, data().NowStamp());
    auto& app = eng().system<engine::ApplicationEvents>();
    app.Raise(engine::ApplicationEvent::WentToBackground);
    engine::ManualTimeSource* clock = eng().manualClock();
    ASSERT_NE(clock, nullptr);
    // Three hours are 10800 s. At 1800 s a heart that is worth six, one more than the bar holds,
    // so the cap is tested as well.
    clock->SetUtc(clock->UtcNow().AddSeconds(3 * 3600));
    app.Raise(engine::ApplicationEvent::Returned);
    EXPECT_EQ(data().Heart(), DataController::kMaxHearts);
    EXPECT_EQ(lobby().fullEnergyNoticeSeconds(), -1) << "a full bar needs no notice";
}

struct NoticeCase {
    int hearts;
    double seconds;  // until the bar is full; -1: no notice
};

class LobbyNoticeTest : public LobbyTest, public ::testing::WithParamInterface<NoticeCase> {};

// Hearts are stamped before the lobby opens, and each missing heart adds 1800 s: with 3 of 5 the
// notice is due in 2 * 1800 = 3600 s, with none in 9000 s.
TEST_P(LobbyNoticeTest, TheFullEnergyNoticeIsDueWhenTheBarWillBeFull) {
    data().SetHeartAndStamp(GetParam().hearts, data().NowStamp());
    OpenLobby();
    EXPECT_NEAR(lobby().fullEnergyNoticeSeconds(), GetParam().seconds, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Hearts, LobbyNoticeTest,
                         ::testing::Values(NoticeCase{5, -1}, NoticeCase{3, 3600},
                                           NoticeCase{0, 9000}));

struct SideCase {
    bool gift;  // the starter gift not taken yet
    int passed;
    int buttons;  // active side buttons the thresholds give
    bool arrows;
};

class LobbySideArrowsTest : public LobbyTest, public ::testing::WithParamInterface<SideCase> {};

// Counts the side buttons that are really shown and expects arrows, background and scrolling to
// switch together at three. With the gift open and six levels passed, Upgrade, free gems and the
// starter gift make three, so they appear; without the gift the same save gives two and they stay
// off.
TEST_P(LobbySideArrowsTest, ArrowsShowFromThreeSideButtons) {
    // The setting records that the gift was taken, hence 0 while it is still on offer.
    eng().settings().SetInt(FreeGemPack::kSettingKey, GetParam().gift ? 0 : 1);
    Pass(1, GetParam().passed);
    OpenLobby();
    Seconds(0.5);
    int active = 0;
    for (const char* name :
         {"UpgradeButton", "SwitchWorldButton", "FreeGemButton", "DressRoomButton",
          "ReputationButton", "ReputationNotiButton", "HouseAdsButton", "FreeGemStarterButton"}) {
        active += ShownAt(std::string(kSide) + name) ? 1 : 0;
    }
    EXPECT_EQ(active, GetParam().buttons);
    EXPECT_EQ(ShownAt(std::string(kHub) + "SideArrowUp"), GetParam().arrows);
    EXPECT_EQ(ShownAt(std::string(kHub) + "SideArrowDown"), GetParam().arrows);
    EXPECT_EQ(ShownAt(std::string(kHub) + "SideBackground"), GetParam().arrows);
    EXPECT_EQ(lobby().sideScroll->enabled(), GetParam().arrows);
}

// Upgrade always; free gems past 5 passed levels, the hotel list past 8, the dress room past 9;
// the starter gift until it is taken.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, LobbySideArrowsTest,
    ::testing::Values(SideCase{false, 0, 1, false}, SideCase{false, 6, 2, false},
                      SideCase{false, 9, 3, true}, SideCase{false, 10, 4, true},
                      SideCase{true, 0, 2, false}, SideCase{true, 6, 3, true}));

struct HintCase {
    int passed;
    bool hint;
};

class LobbyHintTest : public LobbyTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(LobbyHintTest, ThePlayHintComesAfterFourIdleSecondsOnlyForTwoToFivePassed) {
    Pass(1, GetParam().passed);
    OpenLobby();
    const std::string hint = std::string(kHub) + "PlayButton/PlayHint";
    // The idle time counts from the hub's activation, under the loading screen's fade too.
    EXPECT_EQ(lobby().hintArmed(), GetParam().hint);
    if (GetParam().hint) {
        // Guarantees that the wait below is positive. If opening used up 1.2 s of idle time, for
        // instance, 2.7 s remain until the check at 3.9 s.
        ASSERT_LT(lobby().inactiveSeconds(), 3.5);
        Seconds(3.9 - lobby().inactiveSeconds());
        EXPECT_FALSE(ShownAt(hint)) << "not before 4 s";
    }
    Seconds(1);
    EXPECT_EQ(ShownAt(hint), GetParam().hint);
    // A shown hint must stay while the player remains idle, and an unarmed one must not turn up
    // late.
    Seconds(5);
    EXPECT_EQ(ShownAt(hint), GetParam().hint);
}

// The values sit on both edges of the range: 1 and 6 just outside it, 2 and 5 just inside.
INSTANTIATE_TEST_SUITE_P(PassedLevels, LobbyHintTest,
                         ::testing::Values(HintCase{1, false}, HintCase{2, true}, HintCase{5, true},
                                           HintCase{6, false}));

TEST_F(LobbyTest, ATapPutsThePlayHintOff) {
    Pass(1, 3);
    OpenLobby();
    const std::string hint = std::string(kHub) + "PlayButton/PlayHint";
    // Brings the idle time to 3.5 s, half a second short of the hint.
    Seconds(3.5 - lobby().inactiveSeconds());
    // A tap on the island: it reaches no button but counts as the player being there.
    eng().system<engine::InputRouter>().TapAt(240, 560);
    EXPECT_LT(lobby().inactiveSeconds(), 0.1);
    // About 7 s after activation but 3.5 s after the tap, so a hint here would mean the tap had
    // not restarted the count. One more second passes the 4 s mark.
    Seconds(3.5);
    EXPECT_FALSE(ShownAt(hint));
    Seconds(1);
    EXPECT_TRUE(ShownAt(hint));
}

}  // namespace
}  // namespace velmora::testing
