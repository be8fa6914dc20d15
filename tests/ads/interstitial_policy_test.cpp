#include "ads/interstitial_policy.hpp"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/fake_ad_service.hpp"
#include "core/count_ads_full.hpp"
#include "engine/settings/settings.hpp"
#include "level/game_controller_test.hpp"

namespace velmora::testing {
namespace {

using Moment = InterstitialMoment;

// The policy over a fresh save (level 1 of hotel 1 reached) with conditions the test sets for
// every player class.
class InterstitialPolicyTest : public LevelLoopTest {
protected:
    InterstitialPolicyTest() {
        ads_ = &static_cast<FakeAdService&>(
            eng().system<GameServices>().SetAds(std::make_unique<FakeAdService>(eng())));
    }
    void SetCondition(const AdsFullCondition& condition) {
        for (AdsFullCondition& entry :
             PlayerClassifyController::Instance(eng())->playerClassifyData.adsFullConditions) {
            entry = condition;
        }
    }
    static AdsFullCondition FromTheFirstLevel() {
        AdsFullCondition condition;
        condition.chapter = 1;
        condition.level = 1;
        return condition;
    }
    InterstitialPolicy& policy() { return eng().system<InterstitialPolicy>(); }
    // Counts `moment` and reports whether an advert was asked for; `closedAtOnce` tells whether
    // the screen was the player's again inside the call.
    bool Occur(InterstitialMoment moment, bool* closedAtOnce = nullptr) {
        bool closed = false;
        const bool shown = policy().OnMoment(moment, [&closed] { closed = true; });
        if (closedAtOnce) {
            *closedAtOnce = closed;
        }
        Frames(1);  // an advert that showed has answered by now
        return shown;
    }
    int Attempts() { return CountAdsFull::Get(eng().settings()); }

    FakeAdService* ads_ = nullptr;
};

TEST_F(InterstitialPolicyTest, EachMomentPassesItsThresholdThenOneShowsAndEveryCountStartsAgain) {
    SetCondition(FromTheFirstLevel());  // pause 5, fail 5, win 3, give-up 1
    struct Case {
        InterstitialMoment moment;
        int threshold;
        const char* placement;
    };
    const Case cases[] = {{Moment::Win, 3, "interstitialWin"},
                          {Moment::Fail, 5, "interstitialFail"},
                          {Moment::Pause, 5, "interstitialPause"},
                          {Moment::GiveUp, 1, "interstitialGiveUp"}};
    int attempts = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.moment));
        ads_->interstitialShows.clear();
        for (int i = 1; i <= c.threshold; ++i) {
            bool closedAtOnce = false;
            EXPECT_FALSE(Occur(c.moment, &closedAtOnce));
            EXPECT_TRUE(closedAtOnce);
            EXPECT_EQ(policy().count(c.moment), i);
        }
        // Another moment's count meanwhile (below its own mark), which the advert clears too.
        EXPECT_FALSE(Occur(c.moment == Moment::Win ? Moment::Fail : Moment::Win));
        EXPECT_TRUE(ads_->interstitialShows.empty());
        EXPECT_EQ(Attempts(), attempts);

        bool closed = false;
        ASSERT_TRUE(policy().OnMoment(c.moment, [&closed] { closed = true; }));
        EXPECT_FALSE(closed);  // the screen waits for the advert to answer
        EXPECT_TRUE(policy().isShowing());
        Frames(1);
        EXPECT_TRUE(closed);
        EXPECT_FALSE(policy().isShowing());
        EXPECT_EQ(ads_->interstitialShows, std::vector<std::string>{c.placement});
        EXPECT_EQ(Attempts(), ++attempts);
        for (const Moment each : {Moment::Pause, Moment::Win, Moment::Fail, Moment::GiveUp}) {
            EXPECT_EQ(policy().count(each), 0);
        }
        // The next one right after only counts again.
        EXPECT_FALSE(Occur(c.moment));
        EXPECT_EQ(policy().count(c.moment), 1);
    }
    EXPECT_EQ(ads_->interstitialShows.size(), 1u);
}

TEST_F(InterstitialPolicyTest, TheCooldownHoldsADueAdvertAndOneNotLoadedRestartsIt) {
    AdsFullCondition condition = FromTheFirstLevel();
    condition.giveUpThreshold = 1;
    condition.adsCooldown = 60;  // game seconds
    SetCondition(condition);
    EXPECT_FALSE(Occur(Moment::GiveUp));
    EXPECT_TRUE(Occur(Moment::GiveUp));  // the first is never held back
    EXPECT_FALSE(Occur(Moment::GiveUp));

    // Due, but too soon after the last: the count waits at its mark.
    Seconds(30);
    EXPECT_FALSE(Occur(Moment::GiveUp));
    EXPECT_EQ(policy().count(Moment::GiveUp), 1);
    EXPECT_EQ(Attempts(), 1);
    Seconds(31);
    ads_->interstitialReady = false;
    // Due and allowed but none loaded: nothing shows, the counts stay, the attempt counts and
    // the cooldown starts again.
    EXPECT_FALSE(Occur(Moment::GiveUp));
    EXPECT_EQ(Attempts(), 2);
    EXPECT_EQ(policy().count(Moment::GiveUp), 1);
    ads_->interstitialReady = true;
    Seconds(59);
    EXPECT_FALSE(Occur(Moment::GiveUp));
    Seconds(2);
    EXPECT_TRUE(Occur(Moment::GiveUp));
    EXPECT_EQ(ads_->interstitialShows.size(), 2u);

    // A rewarded advert starts the cooldown as well.
    EXPECT_FALSE(Occur(Moment::GiveUp));
    Seconds(61);
    policy().NoteRewardedShown();
    EXPECT_FALSE(Occur(Moment::GiveUp));
    EXPECT_EQ(ads_->interstitialShows.size(), 2u);
}

TEST_F(InterstitialPolicyTest, SomePlayersAndMomentsNeverSeeOneAndAreNotCounted) {
    struct Case {
        const char* name;
        std::function<void(AdsFullCondition&)> arrange;
    };
    const Case cases[] = {
        {"before the first level with adverts",
         [](AdsFullCondition& c) {
             c.chapter = 1;
             c.level = 13;
         }},
        {"in an earlier hotel",
         [](AdsFullCondition& c) {
             c.chapter = 2;
             c.level = 1;
         }},
        {"a player who bought a pack",
         [this](AdsFullCondition&) {
             eng().settings().SetFloat(InterstitialPolicy::kTotalSpentSetting, 4.99f);
         }},
        {"over another advert",
         [this](AdsFullCondition&) {
             ads_->holdResult = true;
             ads_->ShowRewarded("freeGem", {});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsFullCondition condition = FromTheFirstLevel();
        condition.winThreshold = 0;  // every win would show one
        c.arrange(condition);
        SetCondition(condition);
        EXPECT_FALSE(Occur(Moment::Win));
        EXPECT_FALSE(Occur(Moment::Fail));
        EXPECT_EQ(policy().count(Moment::Fail), 0);
        EXPECT_TRUE(ads_->interstitialShows.empty());
        EXPECT_EQ(Attempts(), 0);
        // Back to an allowed player: the very next win shows one.
        eng().settings().SetFloat(InterstitialPolicy::kTotalSpentSetting, 0);
        ads_->Finish(AdResult::Closed);
        ads_->holdResult = false;
        Frames(1);
        SetCondition([] {
            AdsFullCondition allowed = FromTheFirstLevel();
            allowed.winThreshold = 0;
            return allowed;
        }());
        EXPECT_TRUE(Occur(Moment::Win));
        ads_->interstitialShows.clear();
        CountAdsFull::Set(eng().settings(), 0);
    }
}

}  // namespace
}  // namespace velmora::testing
