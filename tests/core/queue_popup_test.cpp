/*
 * Checks the life of queued pop-ups in a booted game: they show one at a time, freeze game time
 * while shown, and stay away during scene changes. Adding a QueuePopup is enough to hide and queue
 * its object; the tests then step frames and read the queue, the engine's clock and the object
 * references. A pop-up can close by being destroyed or by FakeDestroy, which keeps the object
 * alive, and both must free the queue and release the freeze once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/booted_game.hpp"
#include "core/message_manager.hpp"
#include "core/queue_popup.hpp"
#include "core/queue_popup_controller.hpp"

namespace velmora::testing {
namespace {

// Counts the messages it receives.
class Counter : public IMessageHandle {
public:
    void Handle(const Message&) override { ++count; }
    int count = 0;
};

class QueuePopupTest : public BootedGameTest {
protected:
    void SetUp() override { BootToSplash(); }
    // Calls nothing on the controller: the component alone hides the object and queues it, before
    // any frame has run.
    engine::Ref<engine::GameObject> MakePopup(const char* name) {
        engine::GameObject& popup = eng().scenes().activeScene()->CreateRoot(name);
        popup.AddComponent<QueuePopup>();
        return engine::Ref<engine::GameObject>(popup);
    }
    // False for a hidden pop-up and for a destroyed one alike; tests that must tell them apart
    // check the reference itself.
    bool Shown(const engine::Ref<engine::GameObject>& popup) {
        return popup && popup->activeInHierarchy();
    }
    QueuePopupController& queue() { return *QueuePopupController::Instance(eng()); }
};

TEST_F(QueuePopupTest, PopupsAppearOneAfterTheOther) {
    // An empty queue answers with the text "null", not with an empty string or a null pointer.
    EXPECT_EQ(queue().ActiveElement(), "null");
    auto first = MakePopup("RateUs");
    auto second = MakePopup("DailyReward");
    EXPECT_FALSE(Shown(first)) << "hidden and queued at once";
    // The head is named as soon as it is queued, even though it is not visible yet.
    EXPECT_EQ(queue().ActiveElement(), "RateUs");
    StepUntil([&] { return Shown(first); }, 30);
    Seconds(2);
    EXPECT_FALSE(Shown(second)) << "the second waits while the first is open";
    eng().Destroy(first.get());
    Frames(1);
    EXPECT_EQ(queue().ActiveElement(), "DailyReward");
    StepUntil([&] { return Shown(second); }, 12);
}

// Real time runs on while game time stands still, so the test reads both clocks and uses a delayed
// message as a witness for game time.
TEST_F(QueuePopupTest, AShownPopupFreezesPlayUntilItCloses) {
    auto popup = MakePopup("Pause");
    Frames(1);
    EXPECT_FALSE(eng().time().frozen()) << "a queued pop-up freezes nothing before it shows";
    StepUntil([&] { return Shown(popup); }, 30);
    // The reason is built from the object's name, and the exact list also proves that nothing else
    // holds a freeze.
    EXPECT_EQ(eng().time().freezeReasons(), (std::vector<std::string>{"pop-up Pause"}));
    auto* bus = MessageManager::instance(eng());
    Counter delayed;
    bus->AddSubcriber(VekMessageType::OnGoToHomeScreen, &delayed);
    bus->SendMessageWithDelay(Message(VekMessageType::OnGoToHomeScreen), 0.5f);
    const engine::Micros game = eng().time().gameMicros();
    const engine::Micros real = eng().time().realMicros();
    // Four times the message's delay of 0.5 s, so it would have arrived if it counted real time.
    Seconds(2);
    EXPECT_EQ(eng().time().gameMicros(), game);
    EXPECT_GT(eng().time().realMicros(), real);
    EXPECT_EQ(delayed.count, 0) << "a delayed message waits in game time";

    eng().Destroy(popup.get());
    Frames(1);  // the pop-up goes at the end of this tick
    EXPECT_FALSE(eng().time().frozen());
    // The tick that removes the pop-up was itself still frozen, so game time has not moved yet.
    EXPECT_EQ(eng().time().gameMicros(), game);
    Frames(1);
    EXPECT_GT(eng().time().gameMicros(), game) << "play runs from the next tick";
    // With the one frame already run, about 0.47 s of game time have passed, just short of 0.5 s.
    // The next 0.1 s bring it to about 0.57 s, and the message arrives.
    Seconds(0.45);
    EXPECT_EQ(delayed.count, 0);
    Seconds(0.1);
    EXPECT_EQ(delayed.count, 1);
    EXPECT_FLOAT_EQ(eng().time().timeScale(), 1) << "the pop-up never touches the time scale";
    EXPECT_EQ(queue().queueCount(), 0u);
    // The bus was given the address of a local object, so it has to be unsubscribed before the
    // test body ends.
    bus->RemoveSubcriber(VekMessageType::OnGoToHomeScreen, &delayed);
}

TEST_F(QueuePopupTest, FakeDestroyLetsTheNextOneShowWithoutDestroying) {
    auto first = MakePopup("Offer");
    auto second = MakePopup("News");
    StepUntil([&] { return Shown(first); }, 30);
    EXPECT_TRUE(eng().time().frozen());
    first->GetComponent<QueuePopup>()->FakeDestroy();
    // Checked without stepping a frame: FakeDestroy releases the freeze during the call, not at
    // the end of the tick.
    EXPECT_FALSE(eng().time().frozen()) << "its freeze goes with the close";
    StepUntil([&] { return Shown(second); }, 12);
    // The reference still holds, so the pop-up was closed but its object lives on.
    EXPECT_TRUE(first);
}

TEST_F(QueuePopupTest, NonePopsUpDuringASceneChangeAndWaitingOnesAreDropped) {
    auto dropped = MakePopup("Stale");
    ASSERT_TRUE(SceneController::Instance(eng())->LoadScene("Menu"));
    StepUntil([&] { return eng().scenes().GetScene("Loading") != nullptr; }, 10);
    EXPECT_FALSE(dropped) << "pop-ups queued for the old scene go with it";
    // Made while the loading screen is up: it must wait for the loading scene to go.
    engine::GameObject& holder = eng().scenes().persistentScene().CreateRoot("Late");
    // The holder sits in the persistent scene, so unloading the splash does not take it along.
    holder.AddComponent<QueuePopup>();
    engine::Ref<engine::GameObject> late(holder);
    // The check follows the step, so the pop-up may not even appear in the frame in which the
    // loading scene goes.
    while (eng().scenes().GetScene("Loading") != nullptr) {
        Frames(1);
        ASSERT_FALSE(Shown(late));
    }
    StepUntil([&] { return Shown(late); }, 12);
    EXPECT_TRUE(SceneSettled("Menu"));
}

TEST_F(QueuePopupTest, PopupMadeAsAChangeStartsWaitsForTheChangeToEnd) {
    // The change may start at any point of the queue's polling cycle, also in the frames before
    // the loading scene exists.
    SceneController& scenes = *SceneController::Instance(eng());
    for (int offset = 0; offset < 10; ++offset) {
        // The probe's appearance marks a poll of the queue. Counting from there, the change starts
        // 1 to 10 frames later, which moves it across the cycle.
        auto probe = MakePopup("Probe");
        StepUntil([&] { return Shown(probe); }, 12);
        eng().Destroy(probe.get());
        Frames(1 + offset);
        // Splash each time: leaving the lobby (or a level) drops every waiting pop-up by design.
        ASSERT_TRUE(scenes.LoadScene("Splash"));
        engine::GameObject& made = eng().scenes().persistentScene().CreateRoot("Late");
        made.AddComponent<QueuePopup>();
        engine::Ref<engine::GameObject> late(made);
        // Checks before stepping, so the moment right after creation is covered, when no loading
        // scene exists yet.
        while (scenes.isChanging()) {
            ASSERT_FALSE(Shown(late))
                << "shown during a change started " << 1 + offset << " frames after a poll";
            Frames(1);
        }
        StepUntil([&] { return Shown(late); }, 12);
        eng().Destroy(late.get());
        // Lets the destruction take effect, so the next round's probe meets an empty queue.
        Frames(1);
    }
}

// A pop-up closed by FakeDestroy has already left the queue. Destroying it later must not release
// the freeze of its successor or remove that one from the head.
TEST_F(QueuePopupTest, DestroyAfterFakeDestroyLeavesTimeAndQueueToTheNextPopup) {
    auto first = MakePopup("Offer");
    auto second = MakePopup("News");
    StepUntil([&] { return Shown(first); }, 30);
    first->GetComponent<QueuePopup>()->FakeDestroy();
    StepUntil([&] { return Shown(second); }, 12);
    eng().Destroy(first.get());
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(eng().time().freezeReasons(), (std::vector<std::string>{"pop-up News"}))
        << "the closed pop-up released its freeze already; the open one still holds";
    EXPECT_EQ(queue().ActiveElement(), "News");
}

}  // namespace
}  // namespace velmora::testing
