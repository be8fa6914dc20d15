#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/i_message_handle.hpp"
#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "engine/event/connection.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "level/customer_controller.hpp"
#include "level/customer_factory.hpp"
#include "stations/station_test.hpp"

namespace velmora::testing {

// The station world with a guest spawner and real guests, for the stations with a queue of their
// own. The spawner's check-in line starts at kCheckInHead and its exit is kExit; the reception
// desk is machine kDeskId with work times [3, 3] (a 3 s first phase at the desk and the gate).
// Guests (BuildGuest's) walk at kGuestSpeed; every item a guest shows above itself is counted in
// shownItems, and every OnCustomerOrder on the bus in orders (with its game time).
class QueueStationTest : public StationTest, public IMessageHandle {
protected:
    static constexpr int kDeskId = 950;
    static constexpr float kDeskSeconds = 3;
    static constexpr engine::Vec3 kSpawn{1200, 400, 0};
    static constexpr engine::Vec3 kExit{1260, 700, 0};
    static constexpr engine::Vec3 kCheckInHead{640, 200, 0};

    struct Order {
        std::int32_t item = 0;
        engine::Micros at = 0;  // game time it was published
    };

    QueueStationTest() {
        Machine(kDeskId, 1, {kDeskSeconds, kDeskSeconds});
        spawner_ = &level_->CreateChild("Spawner").AddComponent<CustomerFactory>();
        spawner_->designUnit = kUnit;
        spawner_->receiptTableId = kDeskId;
        spawner_->spawnPos = kSpawn;
        spawner_->disposePos = kExit;
        spawner_->targetPos = kCheckInHead;
        spawner_->targetOutPos = kCheckInHead + engine::Vec3{2 * kUnit, 0, 0};
        spawner_->clerkCharacter = engine::Ref<AssistantCharacter>(*clerk_);
        if (MessageManager* bus = MessageManager::instance(eng())) {
            orderConnection_ = bus->Subscribe(VekMessageType::OnCustomerOrder, this);
        }
    }

    void Handle(const Message& message) override {
        orders.push_back({message.OrderedItem(), eng().time().gameMicros()});
    }

    // A guest of the level at `at`, walking and counting its shown items.
    CustomerController& Guest(engine::Vec3 at = kSpawn) {
        CustomerController& guest = BuildGuest(at);
        guest.spawner = RoleRef<ICustomerSpawner>(*spawner_);
        guest.productIcons = [this](int id, engine::GameObject& parent) {
            shownItems.push_back(id);
            return &parent.CreateChild("Item_" + std::to_string(id));
        };
        guest.gameObject().SetActive(true);
        return guest;
    }

    // Whether the guest is still in the scene.
    static bool Alive(const engine::Ref<CustomerController>& guest) {
        return guest && !guest->gameObject().destroyRequested();
    }

    CustomerFactory* spawner_ = nullptr;
    std::vector<Order> orders;
    std::vector<int> shownItems;

private:
    engine::Connection orderConnection_;
};

}  // namespace velmora::testing
