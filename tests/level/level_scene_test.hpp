#pragma once

#include <string>

#include <gtest/gtest.h>

#include "core/booted_game.hpp"
#include "engine/input/input_router.hpp"
#include "engine/math/vec.hpp"

namespace engine {
class GameObject;
}

namespace velmora {

class AssistantCharacter;
class CustomerController;
class CustomerFactory;
class GameController;
class MachineBase;
class RestRoom;

namespace testing {

// A whole booted game with a fresh save, playing a level scene of the shipped content. Every
// input goes through the input router as a player's would: taps by name, and taps at the screen
// point of a world point, so that a screen covering the world takes them.
class LevelSceneTest : public BootedGameTest {
protected:
    // Boots to the splash screen, loads "Hotel_<hotel>_<level>" and steps until it is the active
    // scene and the loading screen has gone. Fails the test when it does not load.
    void LoadLevel(int level, int hotel = 1);
    // Taps the object of that name, and steps one frame so that the tap's effects show.
    engine::TapOutcome TapName(const std::string& name);
    // Taps the screen point where `world` is shown, and steps one frame.
    engine::TapOutcome TapWorld(engine::Vec2 world);
    // Taps the middle of the named world object's tap area at its screen point.
    engine::TapOutcome TapObject(const std::string& name);
    // Taps the target card's Play button and steps until the level plays.
    void StartPlay();

    void Step(int frames = 1) { Frames(frames); }
    void StepSeconds(double seconds) { Seconds(seconds); }

    // The level's parts; each fails the test (by throwing) when missing.
    GameController& game();
    CustomerFactory& spawner();
    AssistantCharacter& clerk();
    engine::GameObject& object(const std::string& name);
    MachineBase& station(const std::string& name);
    RestRoom& room(const std::string& name);
    // The guest of spawn number n (object "Guest_<n>"), or null when it is not in the scene.
    CustomerController* guest(int n);
    // The middle of the named object's tap area, in world units.
    engine::Vec2 TapPoint(const std::string& name);
};

}  // namespace testing
}  // namespace velmora
