#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ad_card.hpp"
#include "ads/local_ad_service.hpp"
#include "common/fake_ad_service.hpp"
#include "common/run_velmora.hpp"
#include "core/booted_game.hpp"
#include "core/scene_controller.hpp"
#include "core/widgets/simple_panel.hpp"
#include "data/hotel_data_controller.hpp"
#include "engine/app/application_events.hpp"
#include "engine/automation/driver.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/storage/file_io.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "online/game_services.hpp"

namespace velmora::testing {
namespace {

constexpr int kFiveSeconds = 5 * 60;  // frames

class LocalAdServiceTest : public BootedGameTest {
protected:
    void SetUp() override { BootToSplash(); }

    IAdService& ads() { return eng().system<GameServices>().ads(); }
    LocalAdService& local() {
        auto* service = dynamic_cast<LocalAdService*>(&ads());
        if (!service) {
            throw std::runtime_error("the boot did not install the local adverts");
        }
        return *service;
    }
    AdCard& card() {
        AdCard* shown = local().card();
        if (!shown) {
            throw std::runtime_error("no advert card shows");
        }
        return *shown;
    }
    void ShowRewarded() {
        ads().ShowRewarded("test", [this](AdResult result) { results.push_back(result); });
    }
    void ShowInterstitial() {
        ads().ShowInterstitial("test", [this](AdResult result) { results.push_back(result); });
    }
    engine::TapOutcome TapAtMiddleOf(const engine::RectTransform& rect) {
        const engine::Vec2 middle = rect.ScreenRect().center();
        return eng().system<engine::InputRouter>().TapAt(middle.x, middle.y);
    }
    engine::TapOutcome TapClose() { return TapAtMiddleOf(closeRect()); }
    engine::RectTransform& closeRect() {
        engine::GameObject* close = card().gameObject().FindChild("Card/Close");
        if (!close) {
            throw std::runtime_error("the card has no close button");
        }
        return *close->GetComponent<engine::RectTransform>();
    }
    bool closeShown() {
        const engine::Button* button = card().closeButton();
        return button && button->gameObject().activeInHierarchy();
    }
    void Back() {
        eng().system<engine::ApplicationEvents>().Raise(engine::ApplicationEvent::BackPressed);
    }

    std::vector<AdResult> results;
};

// The card runs 5 s of real time with no way out but the back key, freezes play meanwhile, and
// closing it afterwards rewards exactly once, on the frame after the close.
TEST_F(LocalAdServiceTest, TheCloseButtonComesAfterFiveSecondsAndClosingRewardsOnce) {
    ASSERT_TRUE(ads().IsRewardedReady("test"));
    ShowRewarded();
    EXPECT_TRUE(results.empty()) << "the result never arrives inside the show call";
    ASSERT_TRUE(ads().isShowing());
    EXPECT_FALSE(ads().IsRewardedReady("test")) << "one advert at a time";
    const auto gameMicros = eng().time().gameMicros();

    Frames(kFiveSeconds - 1);
    EXPECT_FALSE(closeShown()) << "not at 5 s less a frame";
    EXPECT_EQ(card().countdownText(), "Reward in 1 s");
    // Where the close button will be, a tap now only meets the card.
    EXPECT_EQ(TapClose(), engine::TapOutcome::Ui);
    Frames(1);
    EXPECT_TRUE(closeShown()) << "by 5 s";
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(eng().time().gameMicros(), gameMicros) << "play stands still under the advert";

    ASSERT_EQ(TapClose(), engine::TapOutcome::Ui);
    EXPECT_TRUE(results.empty()) << "delivered at the start of the next frame, not in the tap";
    Frames(1);
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Rewarded});
    EXPECT_FALSE(ads().isShowing());
    EXPECT_EQ(local().card(), nullptr);
    Frames(2);
    EXPECT_GT(eng().time().gameMicros(), gameMicros) << "play runs again";
    EXPECT_EQ(results.size(), 1u);
}

// How each way of ending a card answers; cards promote the catalogue's hotels in turn.
TEST_F(LocalAdServiceTest, EachWayOfClosingGivesItsResultAndCardsTakeTheHotelsInTurn) {
    enum class End { Back, CloseButton };
    struct Case {
        bool rewarded;
        int framesShown;
        End end;
        AdResult expected;
    };
    const Case cases[] = {
        {true, 60, End::Back, AdResult::Closed},
        {true, kFiveSeconds - 1, End::Back, AdResult::Closed},
        {true, kFiveSeconds, End::Back, AdResult::Rewarded},
        {false, kFiveSeconds, End::CloseButton, AdResult::Closed},
        {false, 60, End::Back, AdResult::Closed},
    };
    const auto& hotels = HotelDataController::Instance(eng())->hotelsData;
    ASSERT_GE(hotels.size(), 2u);
    int shown = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(shown);
        results.clear();
        c.rewarded ? ShowRewarded() : ShowInterstitial();
        EXPECT_EQ(card().promotion().hotelName, hotels[shown % hotels.size()].hotelName);
        ++shown;
        Frames(c.framesShown);
        c.end == End::Back ? Back() : static_cast<void>(TapClose());
        EXPECT_TRUE(results.empty());
        Frames(1);
        EXPECT_EQ(results, std::vector<AdResult>{c.expected});
        EXPECT_FALSE(ads().isShowing());
    }
}

// A full-screen button and an open panel of the screens below: no tap reaches the button and the
// back key that closes the card leaves the panel open.
TEST_F(LocalAdServiceTest, TheCardTakesEveryTapAndTheBackKeyMeantForTheScreensBelow) {
    engine::GameObject& below = eng().scenes().activeScene()->CreateRoot("Below");
    below.AddComponent<engine::Canvas>().sortOrder = 20000;
    below.AddComponent<engine::RectTransform>().Stretch();
    engine::GameObject& buttonObject = below.CreateChild("BelowButton");
    buttonObject.AddComponent<engine::Image>().rectTransform().Stretch();
    int clicks = 0;
    auto connection =
        buttonObject.AddComponent<engine::Button>().onClick.AddListener([&clicks] { ++clicks; });
    auto& router = eng().system<engine::InputRouter>();
    SimplePanel& panel = below.CreateChild("Panel").AddComponent<SimplePanel>();
    Seconds(SimplePanel::kCloseGuardSeconds);

    ShowRewarded();
    Frames(1);
    router.TapAt(8, 8);      // the dimmed margin
    router.TapAt(640, 360);  // the card
    Frames(kFiveSeconds);
    Back();
    Frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Rewarded});
    EXPECT_FALSE(panel.isClosing());
    Back();
    EXPECT_TRUE(panel.isClosing()) << "the key reaches the panel once the card has gone";
    router.TapAt(8, 8);
    EXPECT_EQ(clicks, 1) << "the screen below takes taps again once the card has gone";
}

// The card belongs to no level or menu: a scene change under it leaves it showing and working.
TEST_F(LocalAdServiceTest, ASceneChangeWhileTheCardShowsDoesNotBreakIt) {
    ShowRewarded();
    ASSERT_TRUE(SceneController::Instance(eng())->LoadScene("Menu"));
    StepUntil([&] { return SceneSettled("Menu"); }, kFiveSeconds - 1);
    ASSERT_TRUE(ads().isShowing());
    StepUntil([&] { return closeShown(); }, kFiveSeconds);
    ASSERT_EQ(TapClose(), engine::TapOutcome::Ui);
    Frames(1);
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Rewarded});
    EXPECT_FALSE(eng().time().frozen()) << "the card's hold went with it";
}

// With no adverts (no network, or `ads none`) nothing is ready and a show asked for anyway fails
// on the next frame without a card; switching back makes adverts ready again.
TEST_F(LocalAdServiceTest, WithNoAdvertsNothingIsReadyAndAShowFailsOnTheNextFrame) {
    engine::Driver driver(eng());
    game_->RegisterDriverCommands(driver);
    EXPECT_NE(driver.Execute("ads").find(R"("ads":"local","showing":false)"), std::string::npos);
    EXPECT_NE(driver.Execute("ads none").find(R"("ads":"none")"), std::string::npos);
    EXPECT_FALSE(ads().IsRewardedReady("test"));
    EXPECT_FALSE(ads().IsInterstitialReady("test"));
    ShowRewarded();
    EXPECT_FALSE(ads().isShowing());
    EXPECT_TRUE(results.empty());
    Frames(1);
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed});

    EXPECT_NE(driver.Execute("ads ready").find(R"("ads":"local")"), std::string::npos);
    EXPECT_TRUE(ads().IsRewardedReady("test"));
    ShowInterstitial();
    EXPECT_NE(driver.Execute("ads").find(R"("showing":true)"), std::string::npos);
    EXPECT_NE(driver.Execute("ads maybe").find(R"("ok":false)"), std::string::npos);

    // The services before any network is installed behave as `none`.
    eng().system<GameServices>().SetAds(nullptr);
    results.clear();
    EXPECT_FALSE(ads().IsRewardedReady("test"));
    ShowRewarded();
    EXPECT_TRUE(results.empty());
    Frames(1);
    EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed});
}

// A service a test installs before the boot is the one the game keeps.
TEST(LocalAdServiceBootTest, TheBootKeepsAnAdvertServiceInstalledBeforeIt) {
    TempDir dir;
    Game game(TestOptions(dir.path()));
    auto& services = game.engine().system<GameServices>();
    auto& fake = static_cast<FakeAdService&>(
        services.SetAds(std::make_unique<FakeAdService>(game.engine())));
    game.Boot();
    EXPECT_EQ(&services.ads(), &fake);
}

// `velmora --ads none` offers no adverts, says so to the driver and in the replay file's header,
// and a recorded session cannot switch them (its replay could not).
TEST(LocalAdServiceAppTest, TheAdsNoneOptionTurnsTheAdvertsOff) {
    TempDir dir;
    const auto file = dir.path() / "session.replay";
    const RunResult run = RunVelmora("--headless --ads none --record " + Quoted(file) +
                                         " --data-dir " + Quoted(dir.path() / "data"),
                                     "ads\nads ready\nquit\n", dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(R"("ads":"none","showing":false)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("cannot be switched while recording"), std::string::npos) << run.out;
    EXPECT_NE(engine::ReadFile(file).value_or("").find(R"("ads":"none")"), std::string::npos);
    EXPECT_NE(RunVelmora("--headless --ads maybe", "quit\n", dir.path()).status, 0);
}

}  // namespace
}  // namespace velmora::testing
