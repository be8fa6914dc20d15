/*
 * Builds customers wired to fake level services that record what the customers report. The fixture
 * puts the message bus in the scene first, then one set of counters and one spawner, and every
 * guest made by Guest refers to that same pair. FramesIn turns seconds into frames at kFps, so
 * tests can state their timings in seconds.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "level/customer_controller.hpp"
#include "level/level_command_test.hpp"
#include "level/move_command.hpp"

namespace velmora::testing {

// The three lengths differ, so a phase that ran for another phase's time would show up in a test.
inline constexpr WaitTimes kTimes{10, 7, 4};
inline constexpr int kFps = 60;

class FakeCounters : public engine::Component, public ILevelCounters {
public:
    int coinGain = 0, likeGain = 0, happyGain = 0, guestOut = 0, noServeCount = 0;

    void AddCoinGain(int coins) override { coinGain += coins; }
    void AddLikeGain(int count) override { likeGain += count; }
    void AddHappyGain(int count) override { happyGain += count; }
    void AddGuestOut(int count) override { guestOut += count; }
    void AddNoServeCount(int count) override { noServeCount += count; }
    // Adds up unlike amounts, so it mainly tells whether anything was counted at all.
    int Total() const { return coinGain + likeGain + happyGain + guestOut + noServeCount; }
};

class FakeSpawner : public engine::Component, public ICustomerSpawner {
public:
    int waitingStarts = 0;
    int disposed = 0;
    int queueIndex = -1;
    engine::Vec3 exit{190, 50, 0};

    void AddCustomerToWaiting(engine::GameObject&) override { ++waitingStarts; }
    int GetQueueIndex(const engine::GameObject&) const override { return queueIndex; }
    // Each call gives the caller a new command of its own, aimed at the value exit has at that
    // moment.
    std::unique_ptr<Command> GetMoveOutCommand(engine::GameObject&) override {
        return std::make_unique<MoveCommand>(exit);
    }
    // Only counts the call; the guest's object stays in the scene.
    void DisposeCustomer(engine::GameObject&) override { ++disposed; }
};

// Collects the positions published as a line's new head.
class HeadLog : public IMessageHandle {
public:
    std::vector<engine::Vec3> positions;
    void Handle(const Message& message) override { positions.push_back(message.Position()); }
};

class CustomerControllerTest : public LevelCommandTest {
protected:
    CustomerControllerTest() {
        scene().CreateRoot("Bus").AddComponent<MessageManager>();
        counters_ = &Make<FakeCounters>("Counters");
        spawner_ = &Make<FakeSpawner>("Spawner");
    }

    RoundClockController& MakeClock(engine::GameObject& parent, const char* name) {
        engine::GameObject& object = parent.CreateChild(name);
        auto& clock = object.AddComponent<RoundClockController>();
        for (int face = 0; face < RoundClockController::kFaces; ++face) {
            clock.clocks[static_cast<std::size_t>(face)] =
                engine::Ref<engine::GameObject>(object.CreateChild("Face", false));
        }
        return clock;
    }

    CustomerController& Guest(engine::Vec2 at = {20, 50}, CustomerLevelRules rules = {}) {
        // Created inactive so that the clocks, counters, spawner and rules are all set before
        // SetActive(true) brings the controller to life.
        engine::GameObject& object = scene().CreateRoot("Customer", false);
        object.transform().SetPosition({at.x, at.y, 0});
        object.AddComponent<engine::NavAgent>().speed = kSpeed;
        object.AddComponent<engine::SpriteRenderer>().sprite = "guest_business";
        auto& guest = object.AddComponent<CustomerController>();
        guest.clockFront = engine::Ref<RoundClockController>(MakeClock(object, "ClockFront"));
        guest.clockBack = engine::Ref<RoundClockController>(MakeClock(object, "ClockBack"));
        guest.counters = RoleRef<ILevelCounters>(*counters_);
        guest.spawner = RoleRef<ICustomerSpawner>(*spawner_);
        guest.rules = rules;
        object.SetActive(true);
        return guest;
    }

    // Adding 0.5 before the cast rounds to the nearest frame, so a product that lands just under a
    // whole number does not lose one.
    static int FramesIn(double seconds) { return static_cast<int>(seconds * kFps + 0.5); }
    void End() { MessageManager::instance(eng())->SendMessage(Message(VekMessageType::OnGameEnd)); }

    FakeCounters* counters_ = nullptr;
    FakeSpawner* spawner_ = nullptr;
};

}  // namespace velmora::testing
