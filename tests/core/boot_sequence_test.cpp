#include "core/boot_sequence.hpp"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/booted_game.hpp"
#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "data/data_controller.hpp"
#include "level/game_event_manager.hpp"

namespace velmora::testing {
namespace {

class BootSequenceTest : public BootedGameTest {};

// The shipped tutorial events join the persistent services at boot and wait on the bus once the
// save has loaded; one that fires is kept in the save.
TEST_F(BootSequenceTest, TheShippedGameEventsLoadAtBootAndWaitOnceTheSaveIsIn) {
    const auto document = eng().assets().Load(EventManager::kDocument);
    ASSERT_TRUE(document.has_value());
    std::set<std::int32_t> shipped;
    for (const auto& entry : nlohmann::json::parse(document->text)) {
        shipped.insert(entry.at("id").get<std::int32_t>());
    }
    ASSERT_FALSE(shipped.empty());

    Boot();
    EXPECT_EQ(EventManager::Instance(eng()), nullptr);
    StepUntil([&] { return EventManager::Instance(eng()) != nullptr; });
    EventManager& events = *EventManager::Instance(eng());
    std::set<std::int32_t> loaded;
    for (const auto& event : events.registerEvents) {
        loaded.insert(event->id);
        EXPECT_FALSE(event->isRegistered());  // not before the save has loaded
    }
    EXPECT_EQ(loaded, shipped);

    const DataController& data = *DataController::Instance(eng());
    StepUntil([&] { return data.isLoaded(); });
    for (const auto& event : events.registerEvents) {
        EXPECT_TRUE(event->isRegistered()) << event->id;
        EXPECT_FALSE(event->isCompleted) << event->id;
    }

    // A level whose conditions include "throw no item away" completes that condition's event.
    const auto fires = std::find_if(
        events.registerEvents.begin(), events.registerEvents.end(), [](const auto& event) {
            const auto* condition = dynamic_cast<const GamePlayConditionTutorial*>(event.get());
            return condition && condition->condition == 1;
        });
    ASSERT_NE(fires, events.registerEvents.end());
    MessageManager::instance(eng())->SendMessage(Message::GameStart({1}));
    const auto& seen = data.gameData->tutorialsData;
    EXPECT_NE(std::find(seen.begin(), seen.end(), (*fires)->id), seen.end());
    int stillWaiting = 0;
    for (const auto& event : events.registerEvents) {
        stillWaiting += event->isRegistered() ? 1 : 0;
    }
    EXPECT_EQ(stillWaiting, static_cast<int>(shipped.size()) - 1);
}

}  // namespace
}  // namespace velmora::testing
