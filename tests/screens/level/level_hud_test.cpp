/*
 * Builds the level HUD on a canvas of its own and checks that it follows the running level: time,
 * objective, guest count, condition icons, hand slots and the shake of the objective icon. Each
 * fixture test starts a level first and then calls Hud, which makes the canvas and a play screen
 * and lets BuildLevelHud fill it. Changes made to the loop or the factory are read by the HUD on a
 * later frame, so the tests step frames before they look at the labels.
 */
#include "screens/level/level_hud.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/input/input_router.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/screen.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/world_view.hpp"
#include "level/assistant_character.hpp"
#include "level/clerk_object.hpp"
#include "level/game_controller_test.hpp"
#include "level/hand_item_slot.hpp"

namespace velmora::testing {
namespace {

constexpr float kDesignUnit = 80;

class LevelHudTest : public LevelLoopTest {
protected:
    // The level's canvas with a play screen holding the HUD (and the clerk's slots when asked).
    LevelHud& Hud(bool withClerk = false) {
        engine::GameObject& canvas = scene().CreateRoot("LevelCanvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>().matchWidthOrHeight = 0.5f;
        engine::GameObject& play = canvas.CreateChild("PlayState");
        play.AddComponent<engine::RectTransform>().Stretch();
        // Kept so that a test can switch the play screen off and on again around the HUD.
        play_ = engine::Ref<engine::GameObject>(play);
        // The clerk is built only on request and is null otherwise, so the HUD must also build
        // without one.
        AssistantCharacter* clerk =
            withClerk ? &BuildClerk(scene(), {640, 500, 0}, kDesignUnit, 4, 1) : nullptr;
        return BuildLevelHud(play, clerk);
    }
    static std::string Text(const engine::Ref<engine::Text>& text) { return text->text; }
    static engine::Rect ScreenRect(const engine::Ref<engine::GameObject>& object) {
        return object->GetComponent<engine::RectTransform>()->ScreenRect();
    }
    // The comparisons are strict, so panels that only share an edge do not overlap: with one
    // spanning 0 to 10 and the next 10 to 20, 10 < 10 is false.
    static bool Overlap(engine::Rect a, engine::Rect b) {
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    }

    engine::Ref<engine::GameObject> play_;
};

// Seconds are cut, not rounded, so 59.999 stays 0:59 and 9.99 is 0:09. Minutes start again at each
// hour, which turns 3605 s into 0:05. Negative and NaN input gives 0:00, and 1e300, which no
// integer type can hold, must still give a fixed, well-formed text.
TEST(FormatRemainingTimeTest, WholeMinutesAndTwoDigitSeconds) {
    const std::pair<double, const char*> cases[] = {
        {65.2, "1:05"}, {9.99, "0:09"},   {750, "12:30"}, {0, "0:00"},      {-3, "0:00"},
        {3605, "0:05"}, {59.999, "0:59"}, {60, "1:00"},   {1e300, "46:40"}, {std::nan(""), "0:00"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(FormatRemainingTime(seconds), text) << seconds;
    }
}

TEST_F(LevelHudTest, ShowsTheLevelAndFollowsItsCounters) {
    LevelData level = MakeLevel(75, 10, {0, 2});
    // Objective 1 counts likes, which is why the icon is the like sprite and AddLikeGain moves the
    // bar.
    level.objectiveId = 1;
    GameController& loop = StartLevel(level);
    LevelHud& hud = Hud();
    Frames(1);
    EXPECT_EQ(Text(hud.timeText), "1:14");  // a frame of the 75 s has gone
    EXPECT_EQ(Text(hud.objectiveText), "0 / 10");
    EXPECT_EQ(Text(hud.guestsText), "4");
    EXPECT_EQ(hud.objectiveIcon->sprite, "icon_like");
    EXPECT_TRUE(hud.conditionIcons[0]->activeSelf());
    EXPECT_FALSE(hud.conditionIcons[1]->activeSelf());
    EXPECT_TRUE(hud.conditionIcons[2]->activeSelf());
    // The shown icons sit side by side from the left.
    EXPECT_LT(ScreenRect(hud.conditionIcons[0]).xMax(), ScreenRect(hud.conditionIcons[2]).x + 1);

    loop.AddLikeGain(4);
    // The label shows the guests still to come, so one spawned out of four leaves 3.
    factory_->totalSpawnedCustomer = 1;
    Frames(1);
    EXPECT_EQ(Text(hud.objectiveText), "4 / 10");
    EXPECT_FLOAT_EQ(hud.progress->fillAmount(), 0.4f);
    EXPECT_EQ(Text(hud.guestsText), "3");
    // Ten of the 75 seconds are about 0.13 of the clock, which the two bounds below enclose.
    Seconds(10);
    EXPECT_EQ(Text(hud.timeText), "1:04");
    EXPECT_GT(hud.clockFill->fillAmount(), 0.1f);
    EXPECT_LT(hud.clockFill->fillAmount(), 0.2f);
}

TEST_F(LevelHudTest, TheTimeTurnsWarmInTheLastTenSecondsAndNotBefore) {
    GameController& loop = StartLevel(MakeLevel(12, 10, {}));
    LevelHud& hud = Hud();
    // The normal colour is read after one frame, once the HUD has updated the label, to compare
    // with later.
    const engine::Color calm = [&] {
        Frames(1);
        return hud.timeText->color;
    }();
    // This stops within one frame above the limit, the last moment at which the label must still
    // be calm. The two frames after it cross the limit, and 9.98 s then reads 0:09.
    StepUntil([&] { return loop.RemainTime() < LevelHud::kWarnSeconds + 1.0 / 60; });
    EXPECT_FALSE(hud.timeWarm()) << loop.RemainTime();
    Frames(2);
    EXPECT_TRUE(hud.timeWarm()) << loop.RemainTime();
    EXPECT_EQ(Text(hud.timeText), "0:09");
    EXPECT_NE(hud.timeText->color.g, calm.g);
}

// The gain goes to 9, 10 and 15 of 10. The full bar replaces the growing one exactly at 10, and
// going further must not play the sound again.
TEST_F(LevelHudTest, AReachedObjectiveShowsTheFullBarOnceAndPlaysItsSoundOnce) {
    GameController& loop = StartLevel(MakeLevel(60, 10, {}));
    LevelHud& hud = Hud();
    loop.AddCoinGain(9);
    Frames(1);
    EXPECT_FALSE(hud.objectiveReached());
    EXPECT_EQ(silent().PlayCount(hud.objectiveCompletedClip), 0);
    EXPECT_FALSE(hud.progressFull->gameObject().activeSelf());
    loop.AddCoinGain(1);
    Frames(1);
    EXPECT_TRUE(hud.objectiveReached());
    EXPECT_TRUE(hud.progressFull->gameObject().activeSelf());
    EXPECT_FALSE(hud.progress->gameObject().activeSelf());
    loop.AddCoinGain(5);
    Frames(3);
    EXPECT_EQ(silent().PlayCount(hud.objectiveCompletedClip), 1);
    // The text is not capped at the target, unlike a bar that can only be full.
    EXPECT_EQ(Text(hud.objectiveText), "15 / 10");
}

// All three conditions are on, so the conditions row is at its longest.
TEST_F(LevelHudTest, PanelsStayApartAndOnScreenInLandscapeAndPortraitWindows) {
    StartLevel(MakeLevel(60, 10, {0, 1, 2}));
    LevelHud& hud = Hud();
    // The landscape size comes back after the portrait one to show that the narrow layout is
    // undone when the window widens.
    for (const auto& [w, h, narrow] : {std::tuple{1280, 720, false}, std::tuple{720, 1280, true},
                                       std::tuple{1920, 1080, false}}) {
        eng().system<engine::Screen>().SetSize(w, h);
        Frames(1);
        EXPECT_EQ(hud.narrow(), narrow) << w << "x" << h;
        const engine::Rect panels[] = {ScreenRect(hud.timePanel), ScreenRect(hud.objectivePanel),
                                       ScreenRect(hud.guestsPanel), ScreenRect(hud.conditionsRow)};
        for (std::size_t i = 0; i < std::size(panels); ++i) {
            EXPECT_GE(panels[i].x, 0) << w << "x" << h << " panel " << i;
            EXPECT_LE(panels[i].xMax(), static_cast<float>(w)) << w << "x" << h << " panel " << i;
            // Starting at i + 1 compares each pair once, six pairs for the four panels.
            for (std::size_t j = i + 1; j < std::size(panels); ++j) {
                EXPECT_FALSE(Overlap(panels[i], panels[j])) << w << "x" << h << " " << i << j;
            }
        }
        // The labels stay at least 22 px tall on screen.
        const float scale = hud.timeText->rectTransform().rootCanvas()->scaleFactor();
        // The smallest font size is in canvas units, so it is multiplied by the canvas scale to
        // get screen pixels. The 0.99 leaves room for rounding.
        EXPECT_GE(hud.objectiveText->autoSizeMin * scale, 22 * 0.99f) << w << "x" << h;
    }
}

TEST_F(LevelHudTest, HandSlotsSitBottomLeftOnScreenOnlyWhileTheHudShows) {
    StartLevel(MakeLevel(60, 10, {}));
    LevelHud& hud = Hud(true);
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        eng().system<engine::Screen>().SetSize(w, h);
        Frames(1);
        const auto& view = eng().system<engine::WorldView>();
        for (const auto& slot : hud.slots) {
            ASSERT_TRUE(slot);
            // The slots are placed in the world, so their positions are converted to the screen.
            // Screen y grows downwards, which makes the last quarter of the height the bottom.
            const engine::Vec2 at = view.WorldToScreen(slot->transform().position().xy());
            EXPECT_GT(at.x, 0);
            EXPECT_LT(at.x, static_cast<float>(w) / 2) << w << "x" << h;
            EXPECT_GT(at.y, static_cast<float>(h) * 0.75f) << w << "x" << h;
            EXPECT_LT(at.y, static_cast<float>(h));
        }
        EXPECT_LT(view.WorldToScreen(hud.slots[0]->transform().position().xy()).x,
                  view.WorldToScreen(hud.slots[1]->transform().position().xy()).x);
    }
    EXPECT_NE(scene().Find("HandSlots/HandSlot_1"), nullptr);
    play_->SetActive(false);
    // activeSelf is the slots' own switch, so the HUD has to turn them off itself when the play
    // screen hides. The tap below confirms that a hidden slot takes no input.
    EXPECT_FALSE(hud.handSlots->activeSelf());
    EXPECT_EQ(eng().system<engine::InputRouter>().TapNamed("HandSlot_0"),
              engine::TapOutcome::NotFound);
    play_->SetActive(true);
    EXPECT_TRUE(hud.handSlots->activeSelf());
}

TEST_F(LevelHudTest, IconsFlyToTheObjectiveIconWhichShakesBriefly) {
    StartLevel(MakeLevel(60, 10, {}));
    LevelHud& hud = Hud();
    Frames(1);
    const engine::Rect icon = hud.objectiveIcon->rectTransform().ScreenRect();
    // The world point offered as the landing place must convert back to the centre of the icon,
    // within half a pixel.
    const engine::Vec2 landing =
        eng().system<engine::WorldView>().WorldToScreen(hud.ObjectiveWorldPoint().xy());
    EXPECT_NEAR(landing.x, icon.x + icon.width / 2, 0.5f);
    EXPECT_NEAR(landing.y, icon.y + icon.height / 2, 0.5f);

    hud.Shake();
    engine::Transform& t = hud.objectiveIcon->transform();
    EXPECT_GT(t.localScale().x, 1.2f);
    // Two frames before the shake's end the icon is still enlarged. The three frames that follow
    // end one frame past it, where the scale must be exactly 1 again.
    Frames(static_cast<int>(LevelHud::kShakeSeconds * 60) - 2);
    EXPECT_GT(t.localScale().x, 1.0f);
    Frames(3);
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
}

}  // namespace
}  // namespace velmora::testing
