#pragma once

#include <cstdint>
#include <functional>

#include "core/i_message_handle.hpp"
#include "core/vek_message_type.hpp"
#include "engine/event/connection.hpp"

namespace engine {
class Engine;
}

namespace velmora {

// A one-shot tutorial event: it waits for one message type on the bus and, when the message's
// payload is the one it waits for, completes, shows its tutorial and leaves the bus. A completed
// event's id is kept in the save's tutorialsData (as the plain id), so it never fires again, in
// this run or a later one. Ids must not collide with the other markers kept in that list (the
// content validator checks the shipped events).
class GameEvent : public IMessageHandle {
public:
    std::int32_t id = 0;
    VekMessageType messageType = VekMessageType::OnGameStart;
    bool isCompleted = false;
    // Shows the event's tutorial when it fires (installed by whoever owns the tutorial screens).
    std::function<void(const GameEvent&)> showTutorial;

    ~GameEvent() override = default;

    // 1 when `other` is null, else the order of the two ids (-1, 0, 1).
    virtual int CompareTo(const GameEvent* other) const;
    // Marks the event not completed.
    virtual void Reset() { isCompleted = false; }
    // Marks the event completed when the save's tutorialsData holds its id.
    virtual void Load();

    // The engine whose bus and save this event uses; set before Register and Load.
    void Bind(engine::Engine& engine) { engine_ = &engine; }
    // Subscribes to messageType on the bus.
    void Register();
    // Save(), then leaves the bus (also while a delivery to it is under way).
    void UnRegister();
    // When completed and not yet in tutorialsData: adds the id and saves.
    void Save();
    bool isRegistered() const { return subscription_.connected(); }

protected:
    // Completes the event: marks it, shows its tutorial, unregisters.
    void Fire();

private:
    engine::Engine* engine_ = nullptr;  // the engine owns the event manager that owns this event
    engine::Connection subscription_;
};

// Fires when the level start's conditions hold `condition`.
class GamePlayConditionTutorial : public GameEvent {
public:
    std::int32_t condition = 1;
    void Handle(const Message& message) override;
};

// Fires on the first awaited message.
class GamePlayOneTimeTutorial : public GameEvent {
public:
    void Handle(const Message& message) override;
};

// Fires when an order carries the item `orderId`.
class GamePlayOrderTutorial : public GameEvent {
public:
    std::int32_t orderId = 1100;
    void Handle(const Message& message) override;
};

}  // namespace velmora
