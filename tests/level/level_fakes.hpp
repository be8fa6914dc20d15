#pragma once

#include <string>
#include <vector>

#include "engine/nav/floor_mesh.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "level/character_base.hpp"
#include "level/i_customer_lines.hpp"
#include "level/i_order_room.hpp"
#include "level/i_waiting_character.hpp"
#include "level/i_work_station.hpp"
#include "stations/i_queue_machine.hpp"

namespace velmora::testing {

// A hall 200 wide and 100 deep, and a separate room at x 300..400 that no path reaches.
inline engine::NavFloor HallAndIsland() {
    return {
        {{{0, 0}, {200, 0}, {200, 100}, {0, 100}}, {{300, 0}, {400, 0}, {400, 100}, {300, 100}}},
        {}};
}

// A character that records the animations it was asked to play, and waits like a guest: its wait
// ends when the test says so.
class TestGuest : public CharacterBase, public IWaitingCharacter {
public:
    std::vector<std::string> played;
    engine::Ref<engine::GameObject> waitTarget;
    std::vector<WaitTimes> waits;
    bool waitDone = false;
    bool served = false;  // a wait that ends as soon as it starts clears the active command
    bool condition = true;

    void PlayAnimation(const std::string& anim, bool) override { played.push_back(anim); }
    int PlayedCount(const std::string& anim) const {
        int n = 0;
        for (const auto& a : played) {
            n += a == anim ? 1 : 0;
        }
        return n;
    }

    void SetWaitTarget(engine::Ref<engine::GameObject> target) override { waitTarget = target; }
    void DoWait(const WaitTimes& times) override {
        waits.push_back(times);
        if (served) {
            ClearActiveCommand();
        }
    }
    bool IsWaitDone() const override { return waitDone; }
    bool conditionWait() const override { return condition; }
    void SetConditionWait(bool done) override { condition = done; }
};

// A station where the clerk works (its step ends when the test says so) and guests queue.
class FakeStation : public engine::Component, public IWorkStation, public IQueueMachine {
public:
    int workCalls = 0;
    bool done = true;
    std::vector<engine::Ref<engine::GameObject>> queue;

    void Work() override {
        ++workCalls;
        done = false;
    }
    bool isWorkDone() const override { return done; }
    std::vector<engine::Ref<engine::GameObject>>& QueueCustomers() override { return queue; }
};

class FakeRoom : public engine::Component, public IOrderRoom {
public:
    engine::Ref<engine::GameObject> currentCustomer;
    int orders = 0;  // DoOrders calls, each with currentCustomer set before

    void SetCurrentCustomer(engine::GameObject& guest) override { currentCustomer = guest; }
    void DoOrders() override { orders += currentCustomer ? 1 : 0; }
};

class FakeLines : public engine::Component, public ICustomerLines {
public:
    std::vector<engine::Ref<engine::GameObject>> queued;

    void AddCustomerToQueue(engine::GameObject& guest) override { queued.emplace_back(guest); }
};

}  // namespace velmora::testing
