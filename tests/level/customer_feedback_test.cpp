/*
 * Checks what a customer shows the player: icons flying to the objective counter, coin and thank
 * effects, the happy marker, the coin boost, body tint and facing, and the waiting clocks. Playing
 * takes a guest from the base fixture and hangs on it the inactive children and callbacks that
 * these visuals use. The tests then call the controller directly, step frames where time matters,
 * and inspect the scene objects that appear, move or vanish. Timed checks look shortly before and
 * shortly after the due moment, so a changed duration shows up on one side or the other.
 */
#include <gtest/gtest.h>

#include "engine/scene/game_object.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/world_text.hpp"
#include "level/body_facing.hpp"
#include "level/customer_controller.hpp"
#include "level/customer_test.hpp"

namespace velmora::testing {
namespace {

using Objective = CustomerController::Objective;

class CustomerFeedbackTest : public CustomerControllerTest {
protected:
    // A guest playing for `objective`, with a happy marker, a coin number and an objective
    // counter at (150, 80).
    CustomerController& Playing(Objective objective, float coinMultiplier = 1) {
        CustomerLevelRules rules;
        rules.objectiveId = static_cast<int>(objective);
        rules.coinMultiplier = coinMultiplier;
        // The object is already active when Guest returns, so the rules have to be passed in here
        // to be in place at activation; the markers and callbacks below are attached to a customer
        // that is already live.
        CustomerController& guest = Guest({20, 50}, rules);
        engine::GameObject& object = guest.gameObject();
        // The markers start inactive, so a test that finds one active knows it was switched on
        // during the test.
        guest.happyStatus = engine::Ref<engine::GameObject>(object.CreateChild("Happy", false));
        engine::GameObject& coin = object.CreateChild("Coin", false);
        coin.AddComponent<engine::Text>();
        guest.coinTextObj = engine::Ref<engine::GameObject>(coin);
        guest.coinBoost = engine::Ref<engine::GameObject>(object.CreateChild("Boost", false));
        guest.objectiveTarget = [] { return engine::Vec3{150, 80, 0}; };
        guest.onObjectiveIconLanded = [this] { ++landed_; };
        return guest;
    }
    // Flying icons and click effects are looked for among the scene's roots, not under the guest.
    // Null entries in the list are skipped before the name is read.
    int CountRoots(const std::string& name) {
        int n = 0;
        for (const auto& root : scene().Roots()) {
            n += root && root->name() == name ? 1 : 0;
        }
        return n;
    }

    // Counts landings through the callback set in Playing. GoogleTest builds a new fixture for
    // each test, so it starts from zero every time.
    int landed_ = 0;
};

TEST_F(CustomerFeedbackTest, OnlyTheIconOfTheLevelsObjectiveFliesAndLandsInHalfASecond) {
    CustomerController& guest = Playing(Objective::Like);
    // The level's objective is Like, so a request for a coin icon is ignored.
    guest.SpawnTargetProp(static_cast<int>(Objective::Coin));
    EXPECT_EQ(CountRoots("CoinProp"), 0);
    guest.SpawnTargetProp(static_cast<int>(Objective::Like));
    ASSERT_EQ(CountRoots("LikeProp"), 1);
    // Half a second is 30 frames: after 29 the icon is still on its way, and after 31 it has
    // landed, called onObjectiveIconLanded once and given way to a ClickEffect.
    Frames(FramesIn(0.5) - 1);
    EXPECT_EQ(landed_, 0);
    EXPECT_EQ(CountRoots("LikeProp"), 1);
    Frames(2);
    EXPECT_EQ(landed_, 1);
    EXPECT_EQ(CountRoots("LikeProp"), 0);
    EXPECT_EQ(CountRoots("ClickEffect"), 1);
    Frames(FramesIn(1) + 1);
    EXPECT_EQ(CountRoots("ClickEffect"), 0);
}

TEST_F(CustomerFeedbackTest, EffectsShowTheirPictureForTwoSecondsAndAWorldGuestsCoinsAreALabel) {
    CustomerController& guest = Playing(Objective::Coin);
    // Unlike the coin object made in Playing, this one has no Text, so the amount has to appear in
    // a WorldText that the test did not add.
    engine::GameObject& worldCoin = guest.gameObject().CreateChild("WorldCoin", false);
    guest.coinTextObj = engine::Ref<engine::GameObject>(worldCoin);
    guest.SpawnCoinEffect(30);
    guest.SpawnThankEffect();
    const engine::GameObject* coinEffect = guest.gameObject().FindChild("CoinEffect");
    const engine::GameObject* thanks = guest.gameObject().FindChild("ThankEffect");
    ASSERT_NE(coinEffect, nullptr);
    ASSERT_NE(thanks, nullptr);
    EXPECT_EQ(coinEffect->GetComponent<engine::SpriteRenderer>()->sprite, "fx_coin");
    EXPECT_EQ(thanks->GetComponent<engine::SpriteRenderer>()->sprite, "fx_thank");
    const auto* label = worldCoin.GetComponent<engine::WorldText>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "+30");
    EXPECT_TRUE(worldCoin.activeSelf());
    // Coins are the objective here, so the coin effect also sends a coin icon on its way.
    EXPECT_EQ(scene().Find("CoinProp")->GetComponent<engine::SpriteRenderer>()->sprite,
              "icon_coin");

    // The coin effect is still there one frame short of kEffectSeconds, and both effects are gone
    // one frame past it.
    Frames(FramesIn(CustomerController::kEffectSeconds) - 1);
    EXPECT_NE(guest.gameObject().FindChild("CoinEffect"), nullptr);
    Frames(2);
    EXPECT_EQ(guest.gameObject().FindChild("CoinEffect"), nullptr);
    EXPECT_EQ(guest.gameObject().FindChild("ThankEffect"), nullptr);
}

TEST_F(CustomerFeedbackTest, TheIconFliesAcrossAcceleratingAndUpOrDownSteadily) {
    CustomerController& guest = Playing(Objective::Served);
    // The start offset is scaled by the design unit, so the unit must be set before the icon is
    // spawned: 20 + 0.5 * 80 = 60 across and 50 - 2.25 * 80 = -130 down.
    guest.rules.designUnit = 80;
    guest.SpawnTargetProp(static_cast<int>(Objective::Served));
    engine::GameObject* prop = scene().Find("ServedProp");
    ASSERT_NE(prop, nullptr);
    // From 0.5 across and 2.25 up of the guest at (20, 50), in design units of 80.
    const engine::Vec3 from{60, -130, 0};
    EXPECT_FLOAT_EQ(prop->transform().position().x, from.x);
    EXPECT_FLOAT_EQ(prop->transform().position().y, from.y);
    // 15 frames are half of the flight. Across, the progress is 0.5 squared, giving 60 + 90 * 0.25
    // = 82.5; downwards it is even, giving -130 + 210 * 0.5 = -25.
    Frames(FramesIn(0.25));
    const engine::Vec3 to{150, 80, 0};
    EXPECT_NEAR(prop->transform().position().x, from.x + (to.x - from.x) * 0.25f, 0.5f);
    EXPECT_NEAR(prop->transform().position().y, from.y + (to.y - from.y) * 0.5f, 0.5f);
}

TEST_F(CustomerFeedbackTest, CheckOutPaysAndShowsTheCoinNumberRising) {
    CustomerController& guest = Playing(Objective::Coin);
    // The state and the reward are in place before the wait starts, so that ending the wait pays
    // out the 30 coins.
    guest.state = CustomerState::PreCheckOut;
    guest.roomCheckoutReward = 30;
    guest.DoWait(kTimes);
    Frames(1);
    guest.StopWaiting(0);
    engine::GameObject& coin = *guest.coinTextObj;
    EXPECT_TRUE(coin.activeSelf());
    EXPECT_EQ(coin.GetComponent<engine::Text>()->text, "+30");
    EXPECT_EQ(CountRoots("CoinProp"), 1);  // coins are this level's objective
    auto height = [&] { return coin.GetComponent<engine::RectTransform>()->anchoredPosition.y; };
    EXPECT_FLOAT_EQ(height(), -1);  // y runs down the screen
    // The number climbs from -1 to -1.25 in a quarter of a second. It is still shown after 28
    // frames and hidden after 31, which brackets its half second.
    Frames(FramesIn(0.25));
    EXPECT_NEAR(height(), -1.25f, 0.02f);
    Frames(FramesIn(0.25) - 2);
    EXPECT_TRUE(coin.activeSelf());
    Frames(3);
    EXPECT_FALSE(coin.activeSelf());
}

TEST_F(CustomerFeedbackTest, HappyMarkerShowsWhileLikingAndGoesWhenTheFirstPhaseEnds) {
    CustomerController& guest = Playing(Objective::Happy);
    Frames(1);
    guest.DoWait(kTimes);
    EXPECT_TRUE(guest.happyMarkerShown());
    Frames(FramesIn(0.45) + 1);
    EXPECT_NEAR(guest.happyStatus->transform().localScale().x, 1, 1e-4);
    // The first phase of kTimes lasts 10 seconds, or 600 frames. This brings the count since
    // DoWait to 598, where the marker still shows; three more frames pass the end.
    Frames(FramesIn(10) - FramesIn(0.45) - 3);
    EXPECT_TRUE(guest.happyMarkerShown());
    Frames(3);
    EXPECT_FALSE(guest.happyMarkerShown());
    // The flag drops as soon as the phase ends, while the object may stay active for up to another
    // quarter of a second.
    Frames(FramesIn(0.25) + 1);
    EXPECT_FALSE(guest.happyStatus->activeSelf());
}

TEST_F(CustomerFeedbackTest, HappyMarkerStaysHiddenForOtherObjectives) {
    CustomerController& guest = Playing(Objective::Like);
    Frames(1);
    guest.DoWait(kTimes);
    Frames(2);
    EXPECT_FALSE(guest.happyMarkerShown());
    EXPECT_FALSE(guest.happyStatus->activeSelf());
}

TEST_F(CustomerFeedbackTest, GamePlayShowsTheCoinBoostOnlyWhileCoinsAreMultiplied) {
    CustomerController& guest = Playing(Objective::Coin, 2);
    auto play = [&] {
        MessageManager::instance(eng())->SendMessage(Message(VekMessageType::OnGamePlay));
    };
    play();
    EXPECT_TRUE(guest.coinBoost->activeSelf());
    EXPECT_TRUE(guest.coinBoostShown());
    // The multiplier is read again on each OnGamePlay, so a guest that already shows the boost
    // hides it at the next message.
    guest.rules.coinMultiplier = 1;
    play();
    EXPECT_FALSE(guest.coinBoost->activeSelf());
    EXPECT_FALSE(guest.coinBoostShown());
}

TEST_F(CustomerFeedbackTest, GoingInsideHidesTheBodyOrRestsAfterATenthOfASecond) {
    CustomerController& guest = Playing(Objective::Coin);
    guest.body = engine::Ref<engine::GameObject>(guest.gameObject().CreateChild("Body"));
    guest.GoInside(true, false);
    EXPECT_FALSE(guest.body->activeSelf());
    guest.GoInside(false, false);
    EXPECT_TRUE(guest.body->activeSelf());

    // With the second argument true the body stays visible and the Rest animation comes after 0.1
    // seconds, or 6 frames: not yet at 5, playing at 7.
    guest.GoInside(true, true);
    Frames(FramesIn(0.1) - 1);
    EXPECT_NE(guest.lastAnimation(), "Rest");
    Frames(2);
    EXPECT_EQ(guest.lastAnimation(), "Rest");
    EXPECT_TRUE(guest.body->activeSelf());
}

TEST_F(CustomerFeedbackTest, TintReachesTheBodysSprite) {
    CustomerController& guest = Playing(Objective::Coin);
    engine::GameObject& body = guest.gameObject().CreateChild("Body");
    auto& sprite = body.AddComponent<engine::SpriteRenderer>();
    guest.body = engine::Ref<engine::GameObject>(body);
    const engine::Color frost{0.6f, 0.8f, 1, 1};
    // Colour and alpha are kept apart: the sprite takes the tint unchanged, its own alpha of 1
    // included, while the 0.5 goes to the alpha mask.
    guest.TintColor(frost, 0.5f);
    EXPECT_EQ(sprite.material.tint, frost);
    EXPECT_FLOAT_EQ(guest.alphaMask(), 0.5f);
}

TEST_F(CustomerFeedbackTest, WaitingGuestFacesWhatItWaitsAt) {
    CustomerController& guest = Playing(Objective::Coin);
    engine::GameObject& desk = scene().CreateRoot("Desk");
    desk.transform().SetPosition({100, 50, 0});
    guest.SetWaitTarget(engine::Ref<engine::GameObject>(desk));
    guest.DoWait(kTimes);
    EXPECT_TRUE(IsTurned(guest.gameObject()));
    // The guest stands at x 20, so the desk has moved from its far side to its near side. The
    // facing is worked out when a wait starts, hence the second DoWait.
    desk.transform().SetPosition({5, 50, 0});
    guest.DoWait(kTimes);
    EXPECT_FALSE(IsTurned(guest.gameObject()));
}

TEST_F(CustomerFeedbackTest, WalkingGuestFacesTheWayItGoes) {
    CustomerController& guest = Playing(Objective::Coin);
    guest.AddCommand(std::make_unique<MoveCommand>(engine::Vec3{120, 50, 0}));
    Frames(10);
    EXPECT_TRUE(IsTurned(guest.gameObject()));
    // Added while the first walk is still going, this command waits its turn: the guest carries on
    // towards 120 and keeps its facing until then.
    guest.AddCommand(std::make_unique<MoveCommand>(engine::Vec3{10, 50, 0}));
    auto x = [&] { return guest.gameObject().transform().position().x; };
    StepUntil([&] { return x() > 119; });
    EXPECT_TRUE(IsTurned(guest.gameObject()));
    // The guest has already passed 119, so x can only drop below 100 on the way back.
    StepUntil([&] { return x() < 100; });
    EXPECT_FALSE(IsTurned(guest.gameObject()));
}

TEST_F(CustomerFeedbackTest, TheWantedItemsIconIsMadeOnceOverTheClockAndGoesWhenServed) {
    CustomerController& guest = Playing(Objective::Coin);
    std::vector<int> made;
    guest.productIcons = [&](int id, engine::GameObject& parent) {
        made.push_back(id);
        return &parent.CreateChild("Icon");
    };
    guest.ChangeClockType(true);
    // The icon takes its height from the front clock: the guest's y of 50 plus 3 gives 53.
    guest.clockFront->gameObject().transform().SetLocalPosition({0, 3, 0});
    guest.SpawnProductById(1800);
    guest.SpawnProductById(1801);  // one icon at a time
    EXPECT_EQ(made, std::vector<int>{1800});
    ASSERT_TRUE(guest.activeProp);
    const engine::Vec3 at = guest.activeProp->transform().position();
    EXPECT_FLOAT_EQ(at.y, 53);
    EXPECT_FLOAT_EQ(at.z, -0.1f);
    // A reference of the test's own, so the last check is about the icon object being destroyed
    // and not about activeProp being cleared.
    engine::Ref<engine::GameObject> icon = guest.activeProp;
    guest.DoWait(kTimes);
    guest.StopWaiting(0);
    Frames(1);
    EXPECT_FALSE(icon);
}

TEST_F(CustomerFeedbackTest, SubClockFillsStepByStepAndHidesAtItsEnd) {
    CustomerController& guest = Playing(Objective::Coin);
    RoundClockController& sub = MakeClock(guest.gameObject(), "Sub");
    guest.InitSubClock(sub);
    // The arguments are the full length and the step. The fill shown is the progress before the
    // step is added: 0 on the first call, then 0.5 on the second, which reaches 1 of 1 and hides
    // the clock.
    guest.FillSubClock(1, 0.5f);
    EXPECT_TRUE(sub.IsActive());
    EXPECT_FLOAT_EQ(sub.fill(1), 0);
    guest.FillSubClock(1, 0.5f);
    EXPECT_FLOAT_EQ(sub.fill(1), 0.5f);
    EXPECT_FALSE(sub.IsActive());
    guest.FillSubClock(1, 0.5f);  // past its end: nothing more
    EXPECT_FLOAT_EQ(guest.subTimeElapse, 1);
}

}  // namespace
}  // namespace velmora::testing
