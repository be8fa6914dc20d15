#pragma once

#include <functional>
#include <memory>

#include "common/test_game.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_system.hpp"
#include "level/level_fakes.hpp"

namespace velmora::testing {

// A fresh engine with the hall-and-island floor, and helpers to place characters and stations.
class LevelCommandTest : public EngineTest {
protected:
    static constexpr float kSpeed = 60;  // world units per second: one a frame

    LevelCommandTest() { eng().system<engine::NavSystem>().Build(HallAndIsland()); }

    // A guest standing at `at`, with an agent unless told otherwise, made with `commandLength`
    // ring slots (0: the default) and then activated.
    TestGuest& Spawn(engine::Vec2 at, int commandLength = 0, bool withAgent = true) {
        engine::GameObject& object = scene().CreateRoot("Guest", false);
        object.transform().SetPosition({at.x, at.y, 3});
        if (withAgent) {
            object.AddComponent<engine::NavAgent>().speed = kSpeed;
        }
        TestGuest& guest = object.AddComponent<TestGuest>();
        if (commandLength > 0) {
            guest.commandLength = commandLength;
        }
        object.SetActive(true);
        return guest;
    }

    template <class T>
    T& Make(const char* name) {
        return scene().CreateRoot(name).AddComponent<T>();
    }

    static engine::NavAgent& AgentOf(TestGuest& guest) {
        return *guest.gameObject().GetComponent<engine::NavAgent>();
    }

    // Steps one frame at a time until `condition` holds; the number of frames stepped, or -1
    // when it did not hold within `maxFrames`.
    int FramesUntil(const std::function<bool()>& condition, int maxFrames = 600) {
        for (int frame = 1; frame <= maxFrames; ++frame) {
            Frames(1);
            if (condition()) {
                return frame;
            }
        }
        return -1;
    }
};

}  // namespace velmora::testing
