#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "data/machine_data.hpp"
#include "engine/input/input_router.hpp"
#include "engine/scene/game_object.hpp"
#include "level/assistant_character.hpp"
#include "level/command_index_tag.hpp"
#include "level/food.hpp"
#include "level/game_controller.hpp"
#include "level/item_test.hpp"
#include "level/round_clock_controller.hpp"
#include "stations/machine_base.hpp"
#include "stations/station_parts.hpp"

namespace velmora {
class CustomerController;
}

namespace velmora::testing {

// The world every station test plays in: the small item catalogue of ItemTest (ingredients 100
// and 101, a loaded save, both item factories), a hall of floor 1280 × 720, the level's clerk at
// kClerkHome, a GameController and the bus. Stations are registered in the catalogue with
// Machine() and placed with AddStation(); the current level is level 1 of hotel 1 until
// SetCurrentLevel says otherwise (before the stations are placed).
class StationTest : public ItemTest {
protected:
    static constexpr float kUnit = 80;  // world units of one design unit
    static constexpr int kFps = 60;
    static constexpr engine::Vec3 kClerkHome{640, 600, 0};

    StationTest();

    // Adds (or replaces) a station of hotel 1 in the catalogue; its saved level is 1.
    void Machine(int id, int unlock, std::vector<float> workTimes,
                 std::vector<std::int32_t> count = {1, 1, 1, 1, 1});
    // The level being played: level `id` of hotel 1.
    void SetCurrentLevel(int id);

    // Places a station of type T named `name` at `at` (its picture's feet) whose clerk place is
    // `target`: built by BuildStationObject with both work clocks and the task tag, catalogue id
    // `id`, the fixture's clerk; `setUp` sets the station's own fields before it wakes.
    template <class T>
    T& AddStation(const std::string& name, int id, engine::Vec2 at, engine::Vec2 target,
                  const std::function<void(T&)>& setUp = {},
                  const std::string& sprite = "machine_grill") {
        engine::GameObject& object =
            BuildStationObject(scene(), name, sprite, {at.x, at.y, 1}, kUnit);
        object.SetActive(false);
        T& station = object.AddComponent<T>();
        Dress(station, id, target);
        if (setUp) {
            setUp(station);
        }
        WireTap(station);
        object.SetActive(true);
        return station;
    }

    void Publish(VekMessageType type);
    // OnGamePlay, then OnGameStart, the order the level's start screen sends them in.
    void PlayLevel();
    // Taps the screen point at the centre of the station's picture.
    engine::TapOutcome Tap(const MachineBase& station);
    void StepSeconds(double seconds) { Seconds(seconds); }
    // Steps one frame at a time until `condition` holds: the frames stepped, -1 after maxFrames.
    int FramesUntil(const std::function<bool()>& condition, int maxFrames = 600);

    // A real guest of the level at `at`, still inactive so that its entry can be set first: a
    // walking agent (kGuestSpeed), its body picture, both patience clocks and the level's
    // counters.
    CustomerController& BuildGuest(engine::Vec3 at);
    static constexpr float kGuestSpeed = 240;  // world units per second

    // Puts a new item `id` into the clerk's next free hand.
    Food& GiveClerk(int id);
    int HandItem(int hand) const { return clerk_->ItemIn(hand); }
    engine::Vec3 ClerkPosition() const { return clerk_->gameObject().transform().position(); }
    static int FramesIn(double seconds) { return static_cast<int>(seconds * kFps + 0.5); }

    AssistantCharacter* clerk_ = nullptr;
    GameController* game_ = nullptr;
    HotelData hotel_;

private:
    void Dress(MachineBase& station, int id, engine::Vec2 target);
};

}  // namespace velmora::testing
