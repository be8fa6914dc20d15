/*
 * Holds the tutorial events and drives them as a group through loading, registering, saving and
 * resetting. Events enter the list through Add, either directly or built from a JSON array by
 * AddFromJson. OnRegistered then places a hook on the data controller's TutorialEvents load step,
 * and that hook leads to InitiateGameEvent. The hasInit flag lets that start happen once, so an
 * event added afterwards stays unloaded and off the bus until ResetData runs.
 */
#include "level/game_event_manager.hpp"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "data/data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/json/json_reader.hpp"
#include "engine/settings/settings.hpp"

namespace velmora {

GameEvent& EventManager::Add(std::unique_ptr<GameEvent> event) {
    event->Bind(engine());
    registerEvents.push_back(std::move(event));
    // The list owns the events through pointers, so this reference stays valid when the vector
    // grows.
    return *registerEvents.back();
}

void EventManager::AddFromJson(const std::string& text) {
    nlohmann::ordered_json document;
    engine::json::ReadError error;
    if (!engine::json::Parse(text, document, error)) {
        throw std::runtime_error("game events: " + error.message);
    }
    if (!document.is_array()) {
        throw std::runtime_error("game events: the document is not an array");
    }
    // Entries are added as they are read: if entry 2 throws, entries 0 and 1 are already in the
    // list.
    for (std::size_t i = 0; i < document.size(); ++i) {
        const auto& entry = document[i];
        const std::string where = "game events entry " + std::to_string(i);
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_number_integer() ||
            !entry.contains("messageType") || !entry["messageType"].is_number_integer()) {
            throw std::runtime_error(where + ": needs an integer id and messageType");
        }
        // An entry without a kind matches none of the three branches and ends in the throw below.
        const std::string kind = entry.value("kind", std::string());
        std::unique_ptr<GameEvent> event;
        if (kind == "condition") {
            // The typed pointer is kept just long enough to set the field of the derived class;
            // without a "condition" the event gets 1.
            auto typed = std::make_unique<GamePlayConditionTutorial>();
            typed->condition = entry.value("condition", 1);
            event = std::move(typed);
        } else if (kind == "oneTime") {
            event = std::make_unique<GamePlayOneTimeTutorial>();
        } else if (kind == "order") {
            auto typed = std::make_unique<GamePlayOrderTutorial>();
            typed->orderId = entry.value("orderId", 1100);
            event = std::move(typed);
        } else {
            throw std::runtime_error(where + ": kind \"" + kind +
                                     "\" is not condition, oneTime or order");
        }
        event->id = entry["id"].get<std::int32_t>();
        event->messageType = static_cast<VekMessageType>(entry["messageType"].get<std::int32_t>());
        Add(std::move(event));
    }
}

void EventManager::OnRegistered() {
    engine::Settings& settings = engine().settings();
    if (settings.GetInt(kFirstTimeSetting) == 0) {
        for (auto& event : registerEvents) {
            event->Reset();
        }
        settings.SetInt(kFirstTimeSetting, 1);
    }
    if (DataController* data = DataController::Instance(engine())) {
        // The hook can outlive this object, so it holds a Ref and checks it when called instead of
        // capturing a bare pointer.
        engine::Ref<EventManager> self(*this);
        data->SetLoadStepHook(LoadStep::TutorialEvents, [self] {
            if (EventManager* live = self.get()) {
                live->InitiateGameEvent();
            }
        });
    }
}

void EventManager::InitiateGameEvent() {
    if (hasInit) {
        return;
    }
    // Set before the work, so a call arriving while the events load returns at once.
    hasInit = true;
    for (auto& event : registerEvents) {
        event->UnRegister();
    }
    LoadAndRegister();
}

void EventManager::LoadAndRegister() {
    for (auto& event : registerEvents) {
        event->Load();
        // A completed event stays off the bus, so it cannot play again.
        if (!event->isCompleted) {
            event->Register();
        }
    }
}

void EventManager::SaveData() {
    for (auto& event : registerEvents) {
        event->Save();
    }
}

// The order matters: the cleared state has to be saved before LoadAndRegister reads it back, or
// the old completion would return. Unregistering first keeps an event from being on the bus twice.
void EventManager::ResetData() {
    for (auto& event : registerEvents) {
        event->Reset();
        event->UnRegister();
    }
    SaveData();
    LoadAndRegister();
}

}  // namespace velmora
