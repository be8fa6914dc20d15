/*
 * Carries a tutorial event from the bus to the save. Load marks events already seen, Register
 * subscribes, and a matching message reaches Fire through the subclass's Handle; Fire shows the
 * tutorial, stores the id and unsubscribes. Bind must come first, as without an engine loading,
 * registering and saving do nothing.
 */
#include "level/game_event.hpp"

#include <algorithm>
#include <vector>

#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "data/data_controller.hpp"
#include "engine/engine.hpp"

namespace velmora {

namespace {

DataController* Data(engine::Engine* engine) {
    return engine ? DataController::Instance(*engine) : nullptr;
}

// A message whose first payload is not a list of ids counts as no match.
bool PayloadHolds(const Message& message, std::int32_t value) {
    const auto* ids = message.Get<std::vector<std::int32_t>>(0);
    return ids && std::find(ids->begin(), ids->end(), value) != ids->end();
}

}  // namespace

int GameEvent::CompareTo(const GameEvent* other) const {
    if (!other) {
        return 1;
    }
    return id < other->id ? -1 : id > other->id ? 1 : 0;
}

void GameEvent::Load() {
    const DataController* data = Data(engine_);
    if (data && data->gameData) {
        const auto& seen = data->gameData->tutorialsData;
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) {
            isCompleted = true;
        }
    }
}

void GameEvent::Register() {
    MessageManager* bus = engine_ ? MessageManager::instance(*engine_) : nullptr;
    // A second call keeps the existing subscription, so one message is not delivered twice.
    if (bus && !isRegistered()) {
        subscription_ = bus->Subscribe(messageType, this);
    }
}

void GameEvent::UnRegister() {
    Save();
    subscription_.Disconnect();
}

void GameEvent::Save() {
    DataController* data = Data(engine_);
    if (!isCompleted || !data || !data->gameData) {
        return;
    }
    auto& seen = data->gameData->tutorialsData;
    // Each id is stored once, and the save is written only when the list changes.
    if (std::find(seen.begin(), seen.end(), id) == seen.end()) {
        seen.push_back(id);
        data->SaveData();
    }
}

void GameEvent::Fire() {
    // Marked before the callback runs, so a matching message sent while the tutorial opens cannot
    // fire it again; UnRegister also needs the mark to store the id.
    isCompleted = true;
    if (showTutorial) {
        showTutorial(*this);
    }
    UnRegister();
}

void GamePlayConditionTutorial::Handle(const Message& message) {
    if (!isCompleted && message.type == messageType && PayloadHolds(message, condition)) {
        Fire();
    }
}

void GamePlayOneTimeTutorial::Handle(const Message& message) {
    if (!isCompleted && message.type == messageType) {
        Fire();
    }
}

void GamePlayOrderTutorial::Handle(const Message& message) {
    if (!isCompleted && message.type == messageType && PayloadHolds(message, orderId)) {
        Fire();
    }
}

}  // namespace velmora
