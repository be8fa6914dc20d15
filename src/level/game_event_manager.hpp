#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/singleton.hpp"
#include "level/game_event.hpp"

namespace velmora {

// Keeps the tutorial events for the whole run (a persistent object). On the very first run of a
// device every event starts not completed; after each load of the save, InitiateGameEvent marks
// those the save lists as completed and puts the others on the bus.
class EventManager : public engine::Singleton<EventManager> {
public:
    static constexpr const char* kFirstTimeSetting = "FirstTimeInitGameEvent";
    static constexpr const char* kDocument = "game_events";  // content document of the events

    EventManager() { persistent_ = true; }

    std::vector<std::unique_ptr<GameEvent>> registerEvents;
    bool hasInit = false;

    // Adds an event (bound to this engine); before InitiateGameEvent.
    GameEvent& Add(std::unique_ptr<GameEvent> event);
    // Reads events from a document: an array of {"id", "kind" ("condition", "oneTime", "order"),
    // "messageType" (the stored VekMessageType number), and "condition" or "orderId"}.
    // Throws std::runtime_error naming the entry when it is malformed.
    void AddFromJson(const std::string& text);

    // Once per run: unregisters (and so saves) every event, loads each from the save, registers
    // those not completed.
    void InitiateGameEvent();
    void SaveData();
    // After the player's data was reset: every event not completed again, saved, loaded and
    // registered.
    void ResetData();

protected:
    void OnRegistered() override;

private:
    void LoadAndRegister();
};

}  // namespace velmora
