#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "data/customer_data.hpp"
#include "data/data_test.hpp"
#include "data/level_data.hpp"
#include "engine/nav/nav_system.hpp"
#include "engine/scene/game_object.hpp"
#include "level/assistant_character.hpp"
#include "level/clerk_object.hpp"
#include "level/customer_controller.hpp"
#include "level/customer_factory.hpp"
#include "level/food_base_scriptable_object.hpp"
#include "level/game_controller.hpp"
#include "level/item_template.hpp"
#include "level/move_command.hpp"
#include "level/product_factory.hpp"
#include "stations/i_after_check_out_machine.hpp"
#include "stations/i_pre_check_in_machine.hpp"

namespace velmora::testing {

// The reception of the spawner tests, world units: a hall 800 x 400, a design unit of 40.
struct Reception {
    static constexpr float kUnit = 40;
    static constexpr engine::Vec3 kSpawn{760, 360, 0};
    static constexpr engine::Vec3 kExit{790, 390, 0};
    static constexpr engine::Vec3 kCheckInHead{300, 200, 0};
    static constexpr engine::Vec3 kCheckOutHead{420, 200, 0};
    static constexpr engine::Vec3 kClerkPos{360, 100, 0};
    static constexpr engine::Vec2 kInStep{-20, 0};
    static constexpr engine::Vec2 kOutStep{20, 0};
    // The fixture catalogue's machine 301: work times [4, 3.5, 3, 2.5, 2], level 2 in a new save.
    static constexpr int kDeskId = 301;
    static constexpr float kDeskFirstPhase = 3.5f;
    static constexpr double kDeskPatience = 3.5 + 10 + 8;  // seconds, the three desk phases
};

inline CustomerData Entry(float appearDelay, int roomId = 101, int postOrder = 0,
                          int preCheckIn = 0) {
    CustomerData entry;
    entry.appearDelay = appearDelay;
    entry.roomId = roomId;
    entry.postOrder = postOrder;
    entry.preCheckIn = preCheckIn;
    return entry;
}

// Stands in for the guest's room: a guest handed to it has checked in, stayed and is sent to the
// check-out line owing `reward` coins. The spawner takes it as its pre-check-in station.
class CheckOutRouter : public engine::Component, public IPreCheckInMachine {
public:
    engine::Ref<CustomerFactory> factory;
    int reward = 30;

    void TakeCustomer(engine::GameObject& guest) override {
        auto* customer = guest.GetComponent<CustomerController>();
        customer->state = CustomerState::PreCheckOut;
        customer->roomCheckoutReward = reward;
        factory->TakeCustomer(*customer);
    }
};

// The station a guest visits after paying: it calls the guest over to `place`.
class FakeAfterCheckOut : public engine::Component, public IAfterCheckOutMachine {
public:
    engine::Vec3 place{100, 300, 0};
    std::vector<engine::Ref<engine::GameObject>> taken;

    void TakeCustomer(engine::GameObject& guest) override {
        taken.emplace_back(guest);
        guest.GetComponent<CustomerController>()->AddCommand(std::make_unique<MoveCommand>(place));
    }
};

// Records the positions carried by the messages it hears.
class PositionLog : public IMessageHandle {
public:
    std::vector<engine::Vec3> positions;
    void Handle(const Message& message) override { positions.push_back(message.Position()); }
};

// A booted catalogue and save, the hall's floor, and a level with the spawner, the clerk and the
// level's counters; the test chooses the level's guest entries.
class CustomerFactoryTest : public DataTest {
protected:
    CustomerFactoryTest() {
        BootData();
        eng().system<engine::NavSystem>().Build({{{{0, 0}, {800, 0}, {800, 400}, {0, 400}}}, {}});
    }

    // Makes the level with these guest entries and entrance cap, starts spawning and the game.
    CustomerFactory& Open(std::vector<CustomerData> guests, int maxQueue = 4,
                          std::vector<int> looks = {1, 2, 3}) {
        auto level = std::make_shared<LevelData>();
        level->chapter = 9;
        level->id = 3;
        level->maxQueueCount = maxQueue;
        level->customers = std::move(guests);
        levels().currentLevel = level;

        engine::GameObject& root = scene().CreateRoot("Level");
        game_ = &root.CreateChild("Game").AddComponent<GameController>();
        products_ = &root.CreateChild("Products").AddComponent<ProductFactory>();
        for (int id : {101, 102, 103, 104, CustomerFactory::kBillItem}) {
            FoodBaseScriptableObject item;
            item.foodId = id;
            item.sprite = "item_coffee";
            products_->foodPrefabs.push_back(
                MakeProductTemplate(std::make_shared<const FoodBaseScriptableObject>(item)));
        }
        clerk_ = &BuildClerk(scene(), Reception::kClerkPos, Reception::kUnit, 4, 1);

        engine::GameObject& object = scene().CreateRoot("Spawner", false);
        factory_ = &object.AddComponent<CustomerFactory>();
        factory_->receiptTableId = Reception::kDeskId;
        factory_->spawnPos = Reception::kSpawn;
        factory_->disposePos = Reception::kExit;
        factory_->targetPos = Reception::kCheckInHead;
        factory_->targetOutPos = Reception::kCheckOutHead;
        factory_->clerkPos = Reception::kClerkPos;
        factory_->slotStep = Reception::kInStep;
        factory_->slotOutStep = Reception::kOutStep;
        factory_->designUnit = Reception::kUnit;
        factory_->clerkCharacter = engine::Ref<AssistantCharacter>(*clerk_);
        const char* sprites[] = {"guest_business", "guest_elder", "guest_family", "guest_tourist"};
        for (std::size_t i = 0; i < looks.size(); ++i) {
            factory_->templates.push_back({looks[i], sprites[i % 4], 8});
        }
        object.SetActive(true);
        Frames(1);
        // As the level's start does: spawning first, then the start published.
        factory_->StartSpawn();
        Send(Message::GameStart({}));
        return *factory_;
    }

    void Send(const Message& message) { MessageManager::instance(eng())->SendMessage(message); }

    // The guest named "Guest_<n>", or null.
    CustomerController* GuestNo(int n) {
        engine::GameObject* object = scene().Find("Guest_" + std::to_string(n));
        return object ? object->GetComponent<CustomerController>() : nullptr;
    }
    static engine::ObjectId IdOf(const CustomerController& guest) {
        return guest.gameObject().objectId();
    }
    const ReceptionLines& lines() const { return factory_->lines; }

    // Sends every later guest of the level to the check-out line as it arrives (see
    // CheckOutRouter); entries need preCheckIn set.
    CheckOutRouter& RouteToCheckOut() {
        auto& router = scene().CreateRoot("Router").AddComponent<CheckOutRouter>();
        router.factory = engine::Ref<CustomerFactory>(*factory_);
        factory_->PreCheckInMachine = RoleRef<IPreCheckInMachine>(router);
        return router;
    }

    GameController* game_ = nullptr;
    ProductFactory* products_ = nullptr;
    AssistantCharacter* clerk_ = nullptr;
    CustomerFactory* factory_ = nullptr;
};

}  // namespace velmora::testing
