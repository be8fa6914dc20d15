/*
 * Sends messages through a booted game and watches which game events answer them. The fixture
 * builds a manager from a small JSON list, and the tests read the outcome in three places: the ids
 * handed to the showTutorial callback, the saved list of seen tutorials, and the events' own
 * completed and registered flags. The game must be booted before the manager is started. The last
 * test needs no running game: it writes an event list into a copied content folder and reads the
 * validator's complaints.
 */
#include "level/game_event.hpp"

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "core/booted_game.hpp"
#include "core/message.hpp"
#include "core/message_manager.hpp"
#include "data/content_validator.hpp"
#include "data/data_controller.hpp"
#include "data/data_test.hpp"
#include "engine/scene/scene.hpp"
#include "engine/settings/settings.hpp"
#include "level/game_event_manager.hpp"

namespace velmora::testing {
namespace {

// The first event accepts a payload that contains 1, so {0, 2} passes it by while {2, 1} and {1}
// set it off. The second wants order 1100 and ignores 1200, and the third needs no payload at all.
constexpr const char* kEvents = R"([
  {"id": 9001, "kind": "condition", "messageType": 0, "condition": 1},
  {"id": 9002, "kind": "order", "messageType": 9, "orderId": 1100},
  {"id": 9003, "kind": "oneTime", "messageType": 1}
])";

class GameEventTest : public BootedGameTest {
protected:
    // A manager of the three events, started as at the end of loading the save.
    EventManager& StartManager() {
        engine::GameObject& root = eng().scenes().activeScene()->CreateRoot("Events");
        EventManager& manager = root.AddComponent<EventManager>();
        manager.AddFromJson(kEvents);
        for (auto& event : manager.registerEvents) {
            event->showTutorial = [this](const GameEvent& fired) { shown_.push_back(fired.id); };
        }
        manager.InitiateGameEvent();
        return manager;
    }
    void Send(const Message& message) { MessageManager::instance(eng())->SendMessage(message); }
    bool Saved(std::int32_t id) {
        const auto& seen = DataController::Instance(eng())->gameData->tutorialsData;
        return std::find(seen.begin(), seen.end(), id) != seen.end();
    }

    // Ids in firing order. The list belongs to the fixture, not to a manager, so it keeps growing
    // when a test starts a second one.
    std::vector<std::int32_t> shown_;
};

TEST_F(GameEventTest, EachEventFiresOnceOnItsPayloadAndIsRememberedInTheSave) {
    BootToSplash();
    EventManager& manager = StartManager();
    EXPECT_EQ(eng().settings().GetInt(EventManager::kFirstTimeSetting), 1);

    Send(Message::GameStart({0, 2}));
    Send(Message::CustomerOrder(1200));
    EXPECT_TRUE(shown_.empty());
    EXPECT_FALSE(Saved(9001));

    Send(Message::GameStart({2, 1}));
    Send(Message::CustomerOrder(1100));
    Send(Message(VekMessageType::OnGameEnd));
    EXPECT_EQ(shown_, (std::vector<std::int32_t>{9001, 9002, 9003}));
    EXPECT_TRUE(Saved(9001) && Saved(9002) && Saved(9003));
    for (const auto& event : manager.registerEvents) {
        EXPECT_TRUE(event->isCompleted);
        EXPECT_FALSE(event->isRegistered());
    }
    // The same triggers again: the count must stay at 3, since completed events no longer listen.
    Send(Message::GameStart({1}));
    Send(Message(VekMessageType::OnGameEnd));
    EXPECT_EQ(shown_.size(), 3u);
}

TEST_F(GameEventTest, ACompletedEventStaysQuietInTheNextRunUntilTheDataIsReset) {
    BootToSplash();
    StartManager();
    Send(Message::GameStart({1}));
    ASSERT_EQ(shown_, std::vector<std::int32_t>{9001});

    // The next run: a new manager over the same save.
    eng().Destroy(eng().scenes().Find("Events"));
    Frames(1);
    EventManager& next = StartManager();
    // Nothing in this run completed 9001, so its flag can only come from the save; 9002 has not
    // fired and still listens.
    EXPECT_TRUE(next.registerEvents[0]->isCompleted);
    EXPECT_FALSE(next.registerEvents[0]->isRegistered());
    EXPECT_TRUE(next.registerEvents[1]->isRegistered());
    Send(Message::GameStart({1}));
    EXPECT_EQ(shown_.size(), 1u);

    // The player's data reset after an account deletion: every event waits again.
    DataController::Instance(eng())->gameData->tutorialsData.clear();
    // Both the saved list and the manager are reset, and the repeated 9001 in shown_ proves that
    // the event listens again.
    next.ResetData();
    Send(Message::GameStart({1}));
    EXPECT_EQ(shown_, (std::vector<std::int32_t>{9001, 9001}));
}

TEST(GameEventContentTest, AnEventIdOnAnotherMarkerIsRefused) {
    TempDir dir;
    std::filesystem::copy(FixtureContentDir(), dir.path(),
                          std::filesystem::copy_options::recursive);
    // Item 101 at level 2 is marker 103; hotel 1 is the first-visit marker 1.
    std::ofstream(dir.path() / "game_events.json") << R"([
      {"id": 500, "kind": "oneTime", "messageType": 1},
      {"id": 500, "kind": "oneTime", "messageType": 1},
      {"id": 7, "kind": "oneTime", "messageType": 1},
      {"id": 2000000, "kind": "oneTime", "messageType": 1},
      {"id": 1, "kind": "oneTime", "messageType": 1},
      {"id": 103, "kind": "oneTime", "messageType": 1},
      {"id": 501, "kind": "oneTime", "messageType": 1}
    ])";
    std::vector<std::string> messages;
    for (const ContentProblem& problem : ContentValidator(dir.path()).Validate()) {
        EXPECT_EQ(problem.document, "game_events");
        messages.push_back(problem.message);
    }
    // Complaints come in the order of the entries. Seven entries give five: the first 500 and 501
    // are accepted, and the second 500 is the duplicate.
    const std::vector<std::string> expected = {
        "game event id 500 is listed twice",
        "game event id 7 collides with the second-chance marker",
        "game event id 2000000 collides with the marker of boost 2000000",
        "game event id 1 collides with the first-visit marker of hotel 1",
        "game event id 103 collides with the upgrade marker of item 101 at level 2",
    };
    EXPECT_EQ(messages, expected);
}

}  // namespace
}  // namespace velmora::testing
