#pragma once

#include <memory>
#include <vector>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_system.hpp"
#include "engine/scene/game_object.hpp"
#include "level/assistant_character.hpp"
#include "level/clerk_object.hpp"
#include "level/command_index_tag.hpp"
#include "level/item_test.hpp"
#include "level/level_fakes.hpp"
#include "level/move_command.hpp"
#include "level/work_command.hpp"

namespace velmora::testing {

// The clerk built as the level builds it, on a wide open floor, with the item factories, the bus
// and the save; stations are fakes whose work step ends when the test says so.
class ClerkTest : public ItemTest {
protected:
    static constexpr float kUnit = 60;  // world units per design unit: the clerk walks 4 a frame
    static constexpr int kBubbleFrames = 48;  // 0.8 s at 60 frames a second
    static constexpr int kTowel = 1;
    static constexpr int kCoffee = 2;
    static constexpr int kFlower = 3;  // may not be thrown away
    static constexpr int kLeft = AssistantCharacter::kLeft;
    static constexpr int kRight = AssistantCharacter::kRight;

    struct Station {
        FakeStation* machine = nullptr;
        CommandIndexTag* tag = nullptr;
        engine::Vec3 at;
    };

    ClerkTest() {
        eng().system<engine::NavSystem>().Build({{{{0, 0}, {1200, 0}, {1200, 300}, {0, 300}}}, {}});
        AddTemplates({Item(kTowel), Item(kCoffee), Item(kFlower, {}, false)});
    }

    // The clerk, built on first use with a ring of 4 × `ratio` slots, standing at (100, 150).
    AssistantCharacter& Clerk(int ratio = 1) {
        if (!clerk_) {
            clerk_ = &BuildClerk(scene(), {100, 150, 3}, kUnit, 4, ratio);
        }
        return *clerk_;
    }
    engine::NavAgent& Agent() { return *Clerk().navAgent; }

    Station MakeStation(const char* name, float x) {
        engine::GameObject& object = scene().CreateRoot(name);
        object.transform().SetPosition({x, 150, 3});
        return {&object.AddComponent<FakeStation>(),
                &object.AddComponent<CommandIndexTag>(),
                {x, 150, 3}};
    }

    // A tap on a station as the stations make it: a walk carrying the station's tag, then the
    // work there, when the clerk has room for both.
    bool Tap(const Station& station) {
        if (!Clerk().CanAddCommand()) {
            return false;
        }
        Clerk().AddCommand(
            std::make_unique<MoveCommand>(station.at, engine::Ref<CommandIndexTag>(station.tag)));
        Clerk().AddCommand(std::make_unique<WorkCommand>(*station.machine));
        return true;
    }

    void Send(const Message& message) { MessageManager::instance(eng())->SendMessage(message); }
    void Send(VekMessageType type) { Send(Message(type)); }
    // The level's start as the loop sends it (the clerk is built first if need be).
    void StartLevel(std::vector<std::int32_t> conditions = {}) {
        Clerk();
        Send(VekMessageType::OnGamePlay);
        Send(Message::GameStart(std::move(conditions)));
    }

    // An item from the factory, held nowhere yet.
    Food& Spawn(int id) { return *foods_->SpawnFoodById(id, *level_); }

    AssistantCharacter* clerk_ = nullptr;
};

}  // namespace velmora::testing
