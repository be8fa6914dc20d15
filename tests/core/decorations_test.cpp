/*
 * Checks small scene and UI components by building the few objects they need, stepping the clock
 * or sending a tap, and reading back positions, sprites and active flags. The tests share no state
 * beyond the engine fixture. Several depend on the order of setup: references are filled in before
 * the object is switched on, so that its enable step finds them.
 */
#include <gtest/gtest.h>

#include "common/test_game.hpp"
#include "core/queue_popup_controller.hpp"
#include "core/widgets/bird_controller.hpp"
#include "core/widgets/island_follow.hpp"
#include "core/widgets/junk_function_holder.hpp"
#include "core/widgets/sprite_hotel_controller.hpp"
#include "core/widgets/tracking_object.hpp"
#include "engine/input/input_router.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/toggle.hpp"

namespace velmora::testing {
namespace {

using DecorationsTest = EngineTest;

TEST_F(DecorationsTest, TrackingObjectFindsItsTargetByNameAndKeepsItsDepth) {
    scene().CreateRoot("Reception").transform().SetLocalPosition({300, 200, 4});
    engine::GameObject& arrow = scene().CreateRoot("Arrow");
    arrow.transform().SetLocalPosition({0, 0, -2});
    auto& tracking = arrow.AddComponent<TrackingObject>();
    tracking.objectForTrackingName = "Reception";
    tracking.offset = {0, -80, -1};
    Frames(1);
    // x and y come from the target plus the offset: 300 + 0 and 200 - 80. z comes from the arrow's
    // own depth plus the offset, -2 - 1 = -3, so the target's z of 4 plays no part.
    EXPECT_EQ(arrow.transform().position(), (engine::Vec3{300, 120, -3}));
}

TEST_F(DecorationsTest, BirdFliesItsPathAgainAndAgain) {
    engine::GameObject& bird = scene().CreateRoot("Bird");
    auto& controller = bird.AddComponent<BirdController>();
    controller.path = {{0, 100, 0}, {400, 50, 0}, {800, 100, 0}};
    controller.flyTime = 2;
    controller.delay = 1;
    EXPECT_EQ(controller.PointAt(0), controller.path.front());
    EXPECT_EQ(controller.PointAt(0.5f), controller.path[1]);
    EXPECT_EQ(controller.PointAt(1), controller.path.back());
    // The 1 s delay comes before the flight, so at 1.5 s the bird is 0.5 s into a 2 s flight, a
    // quarter of its time.
    Seconds(1.5);
    const float midway = bird.transform().localPosition().x;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 400) << "ease-in-out: a quarter of the time covers less than half the way";
    // This brings the clock to 3.1 s. The first flight ended at 1 + 2 = 3 s, so the bird is
    // already waiting out the next delay.
    Seconds(1.6);
    EXPECT_LT(bird.transform().localPosition().x, midway)
        << "back at the start for the next flight";
}

TEST_F(DecorationsTest, IslandFollowMovesWithTheMapWithinItsLimits) {
    engine::GameObject& canvas = scene().CreateRoot("Map");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>();
    auto& scroll = canvas.AddComponent<engine::ScrollRect>();
    scroll.horizontal = true;
    engine::GameObject& content = canvas.CreateChild("Content");
    auto& contentRect = content.AddComponent<engine::RectTransform>();
    contentRect.Place({0, 0}, {3000, 720});
    scroll.content = engine::Ref<engine::RectTransform>(contentRect);
    engine::GameObject& island = content.CreateChild("Island");
    auto& islandRect = island.AddComponent<engine::RectTransform>();
    engine::GameObject& cloud = canvas.CreateChild("Cloud");
    auto& cloudRect = cloud.AddComponent<engine::RectTransform>();
    auto& follow = cloud.AddComponent<IslandFollow>();
    follow.island = engine::Ref<engine::GameObject>(island);
    follow.scroll = engine::Ref<engine::ScrollRect>(scroll);
    // AddComponent ran before island and scroll were assigned. Switching the object off and on
    // gives the component an enable pass with both references set.
    cloud.SetActive(false);
    cloud.SetActive(true);
    struct Case {
        float island, cloud;
    };
    // The island's position is clamped before the ratio applies.
    float scrolled = 0;
    // The ratio is one half and the island's position is limited to 100 either way: 60 gives 30,
    // 120 is cut to 100 and gives 50, and -900 is cut to -100 and gives -50.
    for (const Case c : {Case{60, 30}, Case{120, 50}, Case{-900, -50}}) {
        islandRect.anchoredPosition = {c.island, 0};
        EXPECT_NE(cloudRect.anchoredPosition.x, c.cloud) << "moves only when the map scrolls";
        // The scroll position has to differ from the last one in every case, or there would be no
        // movement for the cloud to follow. The running sum gives about 0.1, 0.2 and 0.3.
        scrolled += 0.1f;
        scroll.SetNormalizedPosition({scrolled, 0});
        EXPECT_FLOAT_EQ(cloudRect.anchoredPosition.x, c.cloud) << "island at " << c.island;
    }
}

TEST_F(DecorationsTest, DressRoomClosesOnlyWhenPopupsQueueUp) {
    engine::GameObject& services = scene().CreateRoot("Queue");
    auto& queue = services.AddComponent<QueuePopupController>();
    engine::GameObject& room = scene().CreateRoot("DressRoom");
    auto& junk = scene().CreateRoot("Junk").AddComponent<JunkFunctionHolder>();
    junk.dressRoom = engine::Ref<engine::GameObject>(room);
    junk.OpenDressRoom();
    queue.AddSubscriber(scene().CreateRoot("Gift"));
    // A single queued popup is not enough to close the room. The second one tips it, and the
    // return value tells whether the room was closed.
    EXPECT_FALSE(junk.CloseDressRoomIfPopupsWait());
    EXPECT_TRUE(room.activeSelf());
    queue.AddSubscriber(scene().CreateRoot("News"));
    EXPECT_TRUE(junk.CloseDressRoomIfPopupsWait());
    EXPECT_FALSE(room.activeSelf());
}

TEST_F(DecorationsTest, SpriteHotelShowsTheHotelItIsTold) {
    engine::GameObject& banner = scene().CreateRoot("Banner");
    auto& image = banner.AddComponent<engine::Image>();
    auto& hotel = banner.AddComponent<SpriteHotelController>();
    hotel.sprites = {"hotel_1", "hotel_2"};
    // Hotel numbers start at 1 and the sprite list at 0, so hotel 2 shows sprites[1].
    hotel.shownHotel = 2;
    hotel.Refresh();
    EXPECT_EQ(image.sprite, "hotel_2");
    hotel.shownHotel = 3;  // no sprite for it: keeps the last one
    hotel.Refresh();
    EXPECT_EQ(image.sprite, "hotel_2");
}

TEST_F(DecorationsTest, ToggleFlipsOnTapAndShowsItsMark) {
    engine::GameObject& canvas = scene().CreateRoot("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // Created inactive so that the rect, the image, the mark and the listener are all in place
    // before the toggle is first enabled.
    engine::GameObject& object = canvas.CreateChild("Music", false);
    object.AddComponent<engine::RectTransform>().Place({0.5f, 0.5f}, {80, 80});
    object.AddComponent<engine::Image>();
    engine::GameObject& mark = object.CreateChild("Check");
    auto& toggle = object.AddComponent<engine::Toggle>();
    toggle.graphic = engine::Ref<engine::Graphic>(mark.AddComponent<engine::Image>());
    std::vector<bool> changes;
    // Release keeps the listener attached after the temporary that AddListener returns is gone.
    toggle.onValueChanged.AddListener([&](bool on) { changes.push_back(on); }).Release();
    object.SetActive(true);
    auto& input = eng().system<engine::InputRouter>();
    // The tap lands on the toggle, which is anchored at the middle of the canvas. The toggle
    // starts on, so this first tap turns it off.
    input.TapAt(640, 360);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(mark.activeSelf());
    toggle.interactable = false;
    input.TapAt(640, 360);
    EXPECT_FALSE(toggle.isOn());
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(mark.activeSelf());
    // One entry for three attempts: the tap on the non-interactable toggle changed nothing, and
    // SetIsOnWithoutNotify moved the mark without calling the listener.
    EXPECT_EQ(changes, std::vector<bool>{false});
}

}  // namespace
}  // namespace velmora::testing
