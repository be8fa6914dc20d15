/*
 * Checks the visible parts of a station one at a time: its picture with the locked look and tap
 * area, the task-number tag, the clock faces and the rows of places. Each part is built by its
 * helper on a bare object and then inspected through its children and components. The picture test
 * goes further and adds a small station whose work event counts calls, so that taps travel from
 * world position through screen position and input router to the station. Several checks rely on
 * child order, so reordering the children in a helper breaks them.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/sprite_catalog.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/tap_target.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/world_text.hpp"
#include "engine/ui/world_view.hpp"
#include "stations/station_test.hpp"
#include "stations/virtual_machine.hpp"

namespace velmora::testing {

namespace {

class StationPartsTest : public StationTest {
protected:
    // The router expects screen coordinates, so the world point is converted first. The outcome
    // tells whether something in the world took the tap.
    engine::TapOutcome TapWorld(engine::Vec2 world) {
        const engine::Vec2 screen = eng().system<engine::WorldView>().WorldToScreen(world);
        return eng().system<engine::InputRouter>().TapAt(screen.x, screen.y);
    }
};

// A room has a separate locked picture and needs no further marking. A machine reuses its normal
// picture, greyed and with a lock icon on top.
struct LookCase {
    const char* sprite;
    const char* lockedSprite;  // of child 0
    bool greyed;
    bool lockIcon;
};

class StationLookTest : public StationPartsTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(StationLookTest, LockedLookAndHitAreaCoverThePicture) {
    const LookCase c = GetParam();
    // Set before the object is built, so the expected hit area rests on known numbers: a pivot at
    // 0.9 of the 150 height leaves 135 above the feet and 15 below.
    eng().system<engine::SpriteCatalog>().Set(c.sprite, {"", {120, 150}, {0.5f, 0.9f}});
    const engine::Vec3 feet{400, 400, 1};
    engine::GameObject& object = BuildStationObject(scene(), "S", c.sprite, feet, kUnit);
    // The child reads below use fixed indexes, so a wrong count has to end the test here.
    ASSERT_EQ(object.childCount(), 2u);
    EXPECT_EQ(object.child(0).name(), "Locked");
    EXPECT_EQ(object.child(1).name(), "Unlocked");
    EXPECT_EQ(object.child(1).GetComponent<engine::SpriteRenderer>()->sprite, c.sprite);
    const auto* locked = object.child(0).GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->sprite, c.lockedSprite);
    EXPECT_EQ(locked->material.greyscale > 0, c.greyed);
    EXPECT_EQ(object.child(0).FindChild("Lock") != nullptr, c.lockIcon);

    // The picture hangs from its pivot: 135 units above the feet and 15 below, 60 either side.
    const engine::Rect hit = object.GetComponent<engine::TapTarget>()->WorldHitRect();
    EXPECT_FLOAT_EQ(hit.x, feet.x - 60);
    EXPECT_FLOAT_EQ(hit.y, feet.y - 135);
    EXPECT_FLOAT_EQ(hit.width, 120);
    EXPECT_FLOAT_EQ(hit.height, 150);

    // Kept inactive while the station gets its fields and tap wiring, so it does not wake half set
    // up.
    object.SetActive(false);
    auto& station = object.AddComponent<VirtualMachine>();
    int calls = 0;
    station.workEvent = {[&calls] { ++calls; }};
    station.character = engine::Ref<AssistantCharacter>(*clerk_);
    station.designUnit = kUnit;
    station.target = engine::Ref<engine::GameObject>(clerk_->gameObject());
    WireTap(station);
    object.SetActive(true);
    Publish(VekMessageType::OnGameStart);
    // Both corner taps land 5 units inside the picture's edges: 55 of 60 sideways, 130 of 135
    // upwards and 10 of 15 downwards.
    EXPECT_EQ(TapWorld({feet.x + 55, feet.y - 130}), engine::TapOutcome::World) << "top corner";
    EXPECT_EQ(TapWorld({feet.x - 55, feet.y + 10}), engine::TapOutcome::World) << "bottom corner";
    // No frame runs between the taps and this check, so the work event has to fire during the tap
    // itself.
    EXPECT_EQ(calls, 2);
    // Five units beyond the top edge at 135, so the tap must miss and leave the count at 2.
    EXPECT_EQ(TapWorld({feet.x, feet.y - 140}), engine::TapOutcome::Nothing) << "above it";
    EXPECT_EQ(calls, 2);
}

INSTANTIATE_TEST_SUITE_P(Pictures, StationLookTest,
                         ::testing::Values(LookCase{"room_free", "room_locked", false, false},
                                           LookCase{"machine_oven", "machine_oven", true, true}));

TEST_F(StationPartsTest, TagShowsTheClerksTaskNumbersInTheWorld) {
    engine::GameObject& object = scene().CreateRoot("Station");
    CommandIndexTag& tag = BuildIndexTag(object, kUnit);
    engine::GameObject& label = tag.gameObject().child(0);
    EXPECT_FALSE(label.activeSelf());
    tag.ShowTag(1);
    tag.ShowTag(3);
    // A frame passes before the label is read, while the HideTag check below expects its effect at
    // once.
    Frames(1);
    EXPECT_TRUE(label.activeSelf());
    EXPECT_EQ(label.GetComponent<engine::WorldText>()->text, "1+3");
    tag.HideTag();
    EXPECT_FALSE(label.activeSelf());
}

TEST_F(StationPartsTest, ClockFacesStartHiddenAndOneShowsAtATime) {
    engine::GameObject& object = scene().CreateRoot("Station");
    RoundClockController& clock = BuildRoundClock(object, "WorkClock", {0, -100, 0}, kUnit);
    for (const auto& face : clock.clocks) {
        ASSERT_TRUE(face);
        EXPECT_FALSE(face->activeSelf());
    }
    EXPECT_EQ(clock.clocks[2]->GetComponent<engine::SpriteRenderer>()->sprite, "clock_face_2");
    // The second argument picks the face: filling face 1 must show it, leave face 0 hidden and be
    // readable again through fill(1).
    clock.SetFillAmount(0.5f, 1);
    EXPECT_TRUE(clock.clocks[1]->activeSelf());
    EXPECT_FALSE(clock.clocks[0]->activeSelf());
    EXPECT_FLOAT_EQ(clock.fill(1), 0.5f);
}

TEST_F(StationPartsTest, PlaceSetsHoldOneRowPerLevelAndStartHidden) {
    engine::GameObject& object = scene().CreateRoot("Cooker");
    // The list gives the number of places per level. Index 0 is level 1, so the set at index 2 is
    // named Places_3 and holds 3 places.
    const auto sets = BuildPlaceSets(object, {1, 2, 3}, kUnit);
    ASSERT_EQ(sets.size(), 3u);
    for (std::size_t level = 0; level < sets.size(); ++level) {
        ASSERT_TRUE(sets[level]);
        EXPECT_EQ(sets[level]->name(), "Places_" + std::to_string(level + 1));
        EXPECT_FALSE(sets[level]->activeSelf());
        EXPECT_EQ(sets[level]->childCount(), level + 1);
    }
    // The three places of the last set are side by side, centred on the station.
    const engine::GameObject& third = *sets[2];
    // Local x is measured from the station, so a centred row of three has its middle place at
    // exactly 0 and the others on opposite sides.
    EXPECT_LT(third.child(0).transform().localPosition().x, 0);
    EXPECT_FLOAT_EQ(third.child(1).transform().localPosition().x, 0);
    EXPECT_GT(third.child(2).transform().localPosition().x, 0);
}

}  // namespace

}  // namespace velmora::testing
