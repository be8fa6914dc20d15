/*
 * Exercises the message bus: delivery order, subscribers that come and go during delivery, delayed
 * messages, connection lifetimes, and the manager's survival across scenes. Probes write their
 * names into one shared list, so a single comparison shows who was called, how often and in what
 * order. Delivery runs inside SendMessage, so most tests check straight after sending. Those on
 * delays or destroyed objects step the engine first.
 */
#include "core/message_manager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/test_game.hpp"
#include "core/message.hpp"
#include "core/tutorial_complete_notification.hpp"
#include "engine/log/log.hpp"

namespace velmora::testing {
namespace {

using Calls = std::vector<std::string>;

// A plain (non-scene) subscriber that logs its name and may act while handling.
class Probe : public IMessageHandle {
public:
    // The list is held by reference and shared between probes, which is what makes the order
    // across subscribers visible.
    Probe(std::string name, Calls& calls) : name_(std::move(name)), calls_(calls) {}
    void Handle(const Message&) override {
        // The name is logged before the hook runs, so a handler that throws still shows up in the
        // list.
        calls_.push_back(name_);
        if (onHandle) {
            onHandle();
        }
    }
    std::function<void()> onHandle;

private:
    std::string name_;
    Calls& calls_;
};

// A scene subscriber that follows the game's rule: subscribed while active.
class SceneProbe : public engine::Component, public IMessageHandle {
public:
    // Passing false for the last argument leaves the subscription behind when the object goes,
    // which is the case the bus has to catch by itself.
    SceneProbe(VekMessageType type, int& calls, bool unsubscribeOnDisable = true)
        : type_(type), calls_(calls), unsubscribeOnDisable_(unsubscribeOnDisable) {}
    void Handle(const Message&) override { ++calls_; }

protected:
    // The type comes from the constructor because the subscription is made as soon as the
    // component is enabled, before a test could set a field.
    void OnEnable() override { MessageManager::instance(engine())->AddSubcriber(type_, this); }
    void OnDisable() override {
        if (unsubscribeOnDisable_) {
            MessageManager::instance(engine())->RemoveSubcriber(type_, this);
        }
    }

private:
    VekMessageType type_;
    int& calls_;
    bool unsubscribeOnDisable_;
};

class MessageManagerTest : public EngineTest {
protected:
    MessageManagerTest() {
        // The object is kept as well as the bus, because tests switch it off or destroy it. The
        // instance can be looked up only after the component has been added.
        managerObject_ = &scene().CreateRoot("MessageManager");
        managerObject_->AddComponent<MessageManager>();
        bus_ = MessageManager::instance(eng());
    }

    // Subscribes A, B, C (in that order) to OnGamePlay.
    void SubscribeThree() {
        for (Probe* p : {&a_, &b_, &c_}) {
            bus_->AddSubcriber(VekMessageType::OnGamePlay, p);
        }
    }
    void SendPlay() { bus_->SendMessage(Message(VekMessageType::OnGamePlay)); }

    engine::GameObject* managerObject_ = nullptr;
    MessageManager* bus_ = nullptr;
    Calls calls_;
    // The probes refer to calls_, so calls_ is declared before them and destroyed after them.
    Probe a_{"A", calls_};
    Probe b_{"B", calls_};
    Probe c_{"C", calls_};
};

TEST_F(MessageManagerTest, DeliversToNewestSubscriberFirstAndOnlyForItsType) {
    ASSERT_NE(bus_, nullptr);
    SubscribeThree();
    Probe other("other", calls_);
    bus_->AddSubcriber(VekMessageType::OnGamePause, &other);
    SendPlay();
    // Subscribed as A, B, C and called in reverse. The probe for OnGamePause is absent because its
    // type was not sent.
    EXPECT_EQ(calls_, (Calls{"C", "B", "A"}));
}

TEST_F(MessageManagerTest, SameSubscriberIsListedOnce) {
    bus_->AddSubcriber(VekMessageType::OnGamePlay, &a_);
    bus_->AddSubcriber(VekMessageType::OnGamePlay, &a_);
    SendPlay();
    EXPECT_EQ(calls_, (Calls{"A"}));
    // One removal undoes both subscriptions.
    bus_->RemoveSubcriber(VekMessageType::OnGamePlay, &a_);
    SendPlay();
    EXPECT_EQ(calls_, (Calls{"A"}));
}

TEST_F(MessageManagerTest, UnknownTypesAndSubscribersAreNoOps) {
    // OnDonePolicy has had no subscriber at this point, so both removing from it and sending it
    // below meet an empty type. B, removed further down, was not subscribed to OnGamePlay either.
    bus_->RemoveSubcriber(VekMessageType::OnDonePolicy, &a_);
    bus_->AddSubcriber(VekMessageType::OnGamePlay, &a_);
    bus_->RemoveSubcriber(VekMessageType::OnGamePlay, &b_);
    bus_->SendMessage(Message(VekMessageType::OnDonePolicy));
    SendPlay();
    EXPECT_EQ(calls_, (Calls{"A"}));
}

TEST_F(MessageManagerTest, HandlerRemovingItselfDisturbsNobody) {
    SubscribeThree();
    // B leaves in the middle of the delivery. A, who comes after it, must still be reached in the
    // same message, and B is missing only from the next one.
    b_.onHandle = [this] { bus_->RemoveSubcriber(VekMessageType::OnGamePlay, &b_); };
    SendPlay();
    EXPECT_EQ(calls_, (Calls{"C", "B", "A"}));
    calls_.clear();
    SendPlay();
    EXPECT_EQ(calls_, (Calls{"C", "A"}));
}

TEST_F(MessageManagerTest, SubscriberRemovedBeforeItsTurnIsNotCalledAndNobodyTwice) {
    struct Case {
        const char* removedByC;
        Calls expected;
    };
    // C is called first. A is the last in line and B the very next, so the second case would show
    // a delivery that loses its place and skips A or calls C again.
    for (const Case& c : {Case{"A", {"C", "B"}}, Case{"B", {"C", "A"}}}) {
        SCOPED_TRACE(c.removedByC);
        calls_.clear();
        SubscribeThree();
        Probe* removed = std::string(c.removedByC) == "A" ? &a_ : &b_;
        c_.onHandle = [this, removed] {
            bus_->RemoveSubcriber(VekMessageType::OnGamePlay, removed);
        };
        SendPlay();
        EXPECT_EQ(calls_, c.expected);
        for (Probe* p : {&a_, &b_, &c_}) {
            // Clears the list between cases so that the next SubscribeThree starts from the order
            // A, B, C. One of the three is already gone, and removing it again does nothing.
            bus_->RemoveSubcriber(VekMessageType::OnGamePlay, p);
        }
        c_.onHandle = nullptr;
    }
}

TEST_F(MessageManagerTest, SubscriberThatLeavesAndRejoinsBeforeItsTurnWaitsForTheNextMessage) {
    // As when C's handler switches A's object off and on again.
    SubscribeThree();
    c_.onHandle = [this] {
        bus_->RemoveSubcriber(VekMessageType::OnGamePlay, &a_);
        bus_->AddSubcriber(VekMessageType::OnGamePlay, &a_);
    };
    SendPlay();
    // A is subscribed again by the time its turn comes, but that is a new subscription, made after
    // the message was sent, so it has to wait.
    EXPECT_EQ(calls_, (Calls{"C", "B"}));
    c_.onHandle = nullptr;
    calls_.clear();
    SendPlay();
    // Rejoining made A the newest subscriber, so it now comes before C. The hook is cleared first,
    // or C would move A again.
    EXPECT_EQ(calls_, (Calls{"A", "C", "B"}));
}

TEST_F(MessageManagerTest, SubscriberAddedDuringDeliveryWaitsForTheNextMessage) {
    bus_->AddSubcriber(VekMessageType::OnGamePlay, &a_);
    // The hook runs on both messages. The second time B is already listed, so adding it changes
    // nothing.
    a_.onHandle = [this] { bus_->AddSubcriber(VekMessageType::OnGamePlay, &b_); };
    SendPlay();
    EXPECT_EQ(calls_, (Calls{"A"}));
    SendPlay();
    // The first message gave A. The second gave B, now the newest, and then A.
    EXPECT_EQ(calls_, (Calls{"A", "B", "A"}));
}

TEST_F(MessageManagerTest, HandlerFailureReachesThePublisher) {
    SubscribeThree();
    b_.onHandle = [] { throw std::runtime_error("handler failed"); };
    // The exception passes through SendMessage and ends the delivery at B, so A is not called for
    // this message.
    EXPECT_THROW(SendPlay(), std::runtime_error);
    EXPECT_EQ(calls_, (Calls{"C", "B"}));
    b_.onHandle = nullptr;
    calls_.clear();
    SendPlay();
    // A failed delivery must leave no trace in the bus: the next message reaches all three in the
    // usual order.
    EXPECT_EQ(calls_, (Calls{"C", "B", "A"}));
}

TEST_F(MessageManagerTest, DelayedMessageIsHeldWhileTimeScaleIsZero) {
    bus_->AddSubcriber(VekMessageType::OnCustomerOrder, &a_);
    eng().time().SetTimeScale(0);
    // The delay counts scaled time. The 3 s stepped at scale 0 use up none of it, so afterwards
    // 0.45 s is still too early and 0.55 s is past the 0.5 s mark.
    bus_->SendMessageWithDelay(Message::CustomerOrder(42), 0.5f);
    Seconds(3);
    EXPECT_TRUE(calls_.empty());
    eng().time().SetTimeScale(1);
    Seconds(0.45);
    EXPECT_TRUE(calls_.empty());
    Seconds(0.1);
    EXPECT_EQ(calls_, (Calls{"A"}));
    // A further 2 s shows that the delayed message is sent once and does not repeat.
    Seconds(2);
    EXPECT_EQ(calls_, (Calls{"A"}));
}

TEST_F(MessageManagerTest, DelayedMessageKeepsItsPayload) {
    std::int32_t received = -1;
    struct OrderProbe : IMessageHandle {
        std::int32_t* out;
        void Handle(const Message& m) override { *out = m.OrderedItem(); }
    } probe;
    probe.out = &received;
    bus_->AddSubcriber(VekMessageType::OnCustomerOrder, &probe);
    // Uses the routine form, started by hand, where the test above goes through
    // SendMessageWithDelay. The message is a temporary here, so the routine has to hold its own
    // payload until the second is over.
    bus_->StartRoutine(bus_->DelaySendMessage(Message::CustomerOrder(7), 1.0f));
    Seconds(0.9);
    EXPECT_EQ(received, -1);
    Seconds(0.2);
    EXPECT_EQ(received, 7);
}

TEST_F(MessageManagerTest, DelayedMessageOnAnInactiveManagerIsReportedNotLostQuietly) {
    bus_->AddSubcriber(VekMessageType::OnGoToHomeScreen, &a_);
    managerObject_->SetActive(false);
    // The capture has to be open before the send, since the error is logged during that call.
    engine::ScopedLogCapture log(engine::LogLevel::Error);
    bus_->SendMessageWithDelay(Message(VekMessageType::OnGoToHomeScreen), 1.0f);
    EXPECT_TRUE(log.Contains("delayed OnGoToHomeScreen is dropped"));
    managerObject_->SetActive(true);
    // Twice the delay passes on a manager that is active again, so a message that had merely been
    // paused would arrive here.
    Seconds(2);
    EXPECT_TRUE(calls_.empty());
}

TEST_F(MessageManagerTest, FirstManagerWinsAndSurvivesSceneLoads) {
    // The object was created in the test's scene. Adding the component moved it to the persistent
    // scene, which is why it outlives level loads.
    EXPECT_EQ(&managerObject_->scene(), &eng().scenes().persistentScene());
    engine::Scene& level = eng().scenes().CreateScene("Level");
    engine::GameObject& second = level.CreateRoot("SecondManager");
    engine::Ref<engine::GameObject> secondRef(second);
    auto& secondManager = second.AddComponent<MessageManager>();
    // The second manager is turned down at once, but its object is still there until the frame
    // below has run.
    EXPECT_FALSE(secondManager.isRegistered());
    Frames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(MessageManager::instance(eng()), bus_);
    // Unloading the scene that held the rejected manager must not clear the registered instance.
    eng().scenes().UnloadImmediate(level);
    EXPECT_EQ(MessageManager::instance(eng()), bus_);
}

TEST_F(MessageManagerTest, SubscribersOfAnUnloadedSceneAreNotReached) {
    int calls = 0;
    engine::Scene& level = eng().scenes().CreateScene("Level");
    for (int i = 0; i < 3; ++i) {
        level.CreateRoot("Station" + std::to_string(i))
            .AddComponent<SceneProbe>(VekMessageType::OnGameEnd, calls);
    }
    bus_->SendMessage(Message(VekMessageType::OnGameEnd));
    EXPECT_EQ(calls, 3);
    // Unloading disables the probes, and their OnDisable takes them off the bus. That is why the
    // count below is 0 and not 3.
    eng().scenes().UnloadImmediate(level);
    bus_->SendMessage(Message(VekMessageType::OnGameEnd));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(bus_->SubscriberCount(VekMessageType::OnGameEnd), 0u);
}

TEST_F(MessageManagerTest, DestroyedSubscriberThatNeverUnsubscribedIsSkipped) {
    int calls = 0;
    engine::GameObject& station = scene().CreateRoot("Station");
    station.AddComponent<SceneProbe>(VekMessageType::OnGameEnd, calls,
                                     /*unsubscribeOnDisable=*/false);
    bus_->SendMessage(Message(VekMessageType::OnGameEnd));
    ASSERT_EQ(calls, 1);
    eng().Destroy(&station);
    // Lets the destruction finish, so that the bus is left with an entry whose object no longer
    // exists.
    Frames(1);
    engine::ScopedLogCapture log(engine::LogLevel::Warning);
    // This send meets the dead entry, warns about it and skips it. Afterwards the type has no
    // subscribers left.
    bus_->SendMessage(Message(VekMessageType::OnGameEnd));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains("destroyed without unsubscribing"));
    EXPECT_EQ(bus_->SubscriberCount(VekMessageType::OnGameEnd), 0u);
}

TEST_F(MessageManagerTest, TutorialCompleteNotificationPublishesOncePerActivation) {
    bus_->AddSubcriber(VekMessageType::OnCompleteTutorial, &a_);
    // Created inactive so that adding the component does not publish yet. Activation is what sends
    // the message.
    engine::GameObject& end = scene().CreateRoot("TutorialEnd", /*active=*/false);
    end.AddComponent<TutorialCompleteNotification>();
    EXPECT_TRUE(calls_.empty());
    end.SetActive(true);
    EXPECT_EQ(calls_, (Calls{"A"}));
    // The object switches itself off within the SetActive call, which is what allows the next
    // activation to publish again.
    EXPECT_FALSE(end.activeSelf());
    Frames(2);
    EXPECT_EQ(calls_.size(), 1u);
    end.SetActive(true);
    EXPECT_EQ(calls_, (Calls{"A", "A"}));
    EXPECT_FALSE(end.activeSelf());
}

TEST_F(MessageManagerTest, SubscriptionLastsAsLongAsItsConnection) {
    // Declared outside the block below so that the connection can be moved here and outlive the
    // scope it was made in.
    std::optional<engine::Connection> held;
    {
        engine::Connection connection = bus_->Subscribe(VekMessageType::OnGamePlay, &a_);
        bus_->AddSubcriber(VekMessageType::OnGamePlay, &b_);
        SendPlay();
        held.emplace(std::move(connection));  // moved out: the scope's end does not end it
    }
    SendPlay();
    // Two messages, each reaching B first because it subscribed after A. The second was sent after
    // the block ended, so the moved connection still held A's subscription.
    EXPECT_EQ(calls_, (Calls{"B", "A", "B", "A"}));
    EXPECT_TRUE(held->connected());
    // Destroying the connection ends A's subscription. B was added without a connection and stays
    // until it is removed by hand.
    held.reset();
    SendPlay();
    EXPECT_EQ(calls_, (Calls{"B", "A", "B", "A", "B"}));
    EXPECT_FALSE(bus_->IsSubscribed(VekMessageType::OnGamePlay, &a_));
    EXPECT_TRUE(bus_->IsSubscribed(VekMessageType::OnGamePlay, &b_));
}

TEST_F(MessageManagerTest, ConnectionEndsOnlyItsOwnTypeAndNotALaterSubscription) {
    engine::Connection play = bus_->Subscribe(VekMessageType::OnGamePlay, &a_);
    // The same subscriber under another type. The steps on OnGamePlay below must leave this one
    // alone.
    engine::Connection pause = bus_->Subscribe(VekMessageType::OnGamePause, &a_);
    // Already listed: the existing subscription keeps its owner.
    EXPECT_FALSE(bus_->Subscribe(VekMessageType::OnGamePlay, &a_).connected());
    EXPECT_TRUE(play.connected());
    // Removed by hand and subscribed again: the old connection must not end the new subscription.
    bus_->RemoveSubcriber(VekMessageType::OnGamePlay, &a_);
    // connected() follows the state on the bus: removing the subscriber by hand makes the
    // connection read as ended, though nobody disconnected it.
    EXPECT_FALSE(play.connected());
    bus_->AddSubcriber(VekMessageType::OnGamePlay, &a_);
    // The connection belongs to the subscription that was removed, so disconnecting it does not
    // touch the newer one for the same subscriber and type.
    play.Disconnect();
    EXPECT_TRUE(bus_->IsSubscribed(VekMessageType::OnGamePlay, &a_));
    pause.Disconnect();
    EXPECT_FALSE(bus_->IsSubscribed(VekMessageType::OnGamePause, &a_));
}

TEST_F(MessageManagerTest, ConnectionDroppedDuringDeliverySkipsThatSubscriber) {
    engine::Connection a = bus_->Subscribe(VekMessageType::OnGamePlay, &a_);
    engine::Connection b = bus_->Subscribe(VekMessageType::OnGamePlay, &b_);
    engine::Connection c = bus_->Subscribe(VekMessageType::OnGamePlay, &c_);
    // Assigning an empty connection drops the old one, which unsubscribes B while the delivery
    // started by C is still going on.
    c_.onHandle = [&b] { b = engine::Connection(); };
    SendPlay();
    EXPECT_EQ(calls_, (Calls{"C", "A"}));
    // C now ends its own subscription from inside its handler. The first message still reaches C
    // and A, the second only A, since B left earlier: C, A, A.
    c_.onHandle = [&c] { c.Disconnect(); };
    calls_.clear();
    SendPlay();
    SendPlay();
    EXPECT_EQ(calls_, (Calls{"C", "A", "A"}));
}

TEST_F(MessageManagerTest, ConnectionOutlivingTheManagerReadsEmpty) {
    // Kept past the manager's destruction below, so both reading and disconnecting it must cope
    // with a bus that is gone.
    engine::Connection connection = bus_->Subscribe(VekMessageType::OnGamePlay, &a_);
    eng().Destroy(managerObject_);
    Frames(1);
    EXPECT_EQ(MessageManager::instance(eng()), nullptr);
    EXPECT_FALSE(connection.connected());
    connection.Disconnect();  // the manager is gone: nothing to touch
}

// Needs no engine, since messages are plain values. The factories fix the type or payload, and the
// matching accessor reads it back.
TEST(MessageTest, TypedPayloadsReadBackAndWrongShapesAreRefused) {
    const Message start = Message::GameStart({1, 4});
    EXPECT_EQ(start.type, VekMessageType::OnGameStart);
    EXPECT_EQ(start.Conditions(), (std::vector<std::int32_t>{1, 4}));
    const Message first = Message::WithPosition(VekMessageType::OnCustomerBecameFirst, {1, 2, 3});
    EXPECT_EQ(first.Position().z, 3);
    const Message order = Message::CustomerOrder(12);
    EXPECT_EQ(order.OrderedItem(), 12);
    const Message deliver = Message::TryDeliverNonThrowable(nullptr, 5);
    EXPECT_EQ(deliver.ItemId(), 5);
    // A null room is accepted when the message is made and reads back as empty, while the item id
    // is still delivered.
    EXPECT_FALSE(deliver.Room());
    const Message bare(VekMessageType::OnGamePlay);
    EXPECT_FALSE(bare.hasData());
    // Reading a payload the message does not carry throws logic_error and gives no default value.
    // This holds for a message without data as well as for one with data of another shape, such as
    // asking an order for a position.
    EXPECT_THROW(bare.Conditions(), std::logic_error);
    EXPECT_THROW(order.Position(), std::logic_error);
    EXPECT_THROW(start.ItemId(), std::logic_error);
}

}  // namespace
}  // namespace velmora::testing
