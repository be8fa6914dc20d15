/*
 * Runs a minimal queue station through lining up, announcing, serving, lost patience, a destroyed
 * guest and the level's end. Guests enter through TakeGuest; the station's own routine then works
 * on its lists over the following frames, which is why the tests step frames before they look.
 * LineStation supplies the patience, the way out and the serving, and writes a record when a
 * served guest is handed on. The fixture starts the level itself, and serving stays off until a
 * test sets it, so a test can first build the queue it needs.
 */
#include "stations/queue_station.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "level/dispose_command.hpp"
#include "level/move_command.hpp"
#include "stations/queue_station_test.hpp"

namespace velmora::testing {
namespace {

constexpr int kStationId = 960;
constexpr int kItem = 100;

// The smallest queue station: patience 2 + 1 + 1 s, a served guest is handed on after 1.3 s
// (recorded, with whether it was still listed then), an unserved one walks to kExit and goes.
class LineStation : public QueueStation {
public:
    static constexpr int kDelayMs = 1300;
    static constexpr engine::Vec3 kExit{1200, 650, 0};

    bool serving = false;
    // stillListed is sampled inside the completion hook, so it tells whether the guest had left
    // both lists by the time the hook ran.
    struct HandOn {
        engine::Ref<CustomerController> guest;
        engine::Micros at = 0;
        bool stillListed = false;
    };
    std::vector<HandOn> handedOn;

    using QueueStation::TakeGuest;
    void Work() override { workDone = true; }
    void CompleteWork() override {}
    void OnSelect() override {}
    const char* KindName() const override { return "LineStation"; }

    bool Listed(const engine::GameObject& guest) const {
        const auto in = [&guest](const std::vector<engine::Ref<engine::GameObject>>& list) {
            return std::any_of(list.begin(), list.end(),
                               [&guest](const auto& ref) { return ref.get() == &guest; });
        };
        return in(queueCustomers) || in(waitingCustomers);
    }

protected:
    WaitTimes Patience(const CustomerController&) const override { return {2, 1, 1}; }
    void RouteAfterWait(CustomerController& guest) override {
        guest.AddCommand(std::make_unique<MoveCommand>(kExit));
        guest.AddCommand(std::make_unique<DisposeCommand>());
    }
    // False leaves the head waiting. True means the serving has begun: the hook below runs
    // kDelayMs later, not within this call.
    bool ServeHead(CustomerController& head) override {
        if (!serving) {
            return false;
        }
        ServeAndHandOn(head, kDelayMs, [this](CustomerController& guest) {
            handedOn.push_back({engine::Ref<CustomerController>(guest), time().realMicros(),
                                Listed(guest.gameObject())});
        });
        return true;
    }
};

class QueueStationPatternTest : public QueueStationTest {
protected:
    static constexpr engine::Vec3 kHead{400, 400, 0};

    // The head object comes before the station, whose setup takes a reference to it; PlayLevel
    // comes last, so the level starts with the station configured.
    QueueStationPatternTest() {
        Machine(kStationId, 1, {2, 2});
        head_ = &scene().CreateRoot("QueueHead");
        head_->transform().SetPosition(kHead);
        station_ = &AddStation<LineStation>(
            "Line", kStationId, {300, 300}, {300, 360}, [this](LineStation& station) {
                station.designUnit = kUnit;
                station.itemId = kItem;
                station.queueTarget = engine::Ref<engine::GameObject>(*head_);
            });
        PlayLevel();
    }

    // A guest standing at place `index` already, lined up.
    CustomerController& Queued(int index) {
        CustomerController& guest = Guest(station_->PlacePosition(index));
        EXPECT_TRUE(station_->TakeGuest(guest.gameObject()));
        return guest;
    }

    engine::GameObject* head_ = nullptr;
    LineStation* station_ = nullptr;
};

TEST_F(QueueStationPatternTest, GuestsLineUpAndTheHeadIsAnnouncedOncePerChangeOfTheQueue) {
    CustomerController& first = Queued(0);
    EXPECT_FALSE(station_->TakeGuest(first.gameObject()));  // lined up once only
    // More than zero frames: the announcement is not made within TakeGuest but on a later frame.
    ASSERT_GT(FramesUntil([&] { return station_->announcements() == 1; }), 0);
    EXPECT_EQ(station_->totalCustomer, 1);
    EXPECT_EQ(first.clock(), first.clockFront.get());
    // The order goes out after 0.5 s, the item shows 0.15 s later; neither early.
    EXPECT_NEAR(FramesUntil([&] { return !orders.empty(); }), FramesIn(0.5), 1);
    // The step above stops on the first frame with an order, so an item shown together with the
    // order would be caught here.
    EXPECT_TRUE(shownItems.empty());
    EXPECT_NEAR(FramesUntil([&] { return !shownItems.empty(); }), FramesIn(0.15), 1);
    EXPECT_EQ(orders.front().item, kItem);
    EXPECT_EQ(shownItems, std::vector<int>{kItem});
    Frames(FramesIn(0.5));  // an unchanged queue is not announced again
    EXPECT_EQ(station_->announcements(), 1);
    EXPECT_EQ(orders.size(), 1u);

    CustomerController& second = Queued(1);
    ASSERT_GT(FramesUntil([&] { return station_->queueCustomers.size() == 2; }), 0);
    // 0.7 s covers the 0.5 s before the order and the 0.15 s before the item, 0.65 s together.
    Frames(FramesIn(0.7));
    EXPECT_EQ(station_->announcements(), 2);
    EXPECT_EQ(orders.size(), 2u);
    EXPECT_EQ(station_->totalCustomer, 2);
    // Places run from the head by offSet: half a design unit to the left each.
    const auto* agent = second.gameObject().GetComponent<engine::NavAgent>();
    ASSERT_TRUE(agent && agent->hasDestination());
    EXPECT_NEAR(agent->destination().x, kHead.x - 0.5f * kUnit, 0.5f);
    // Place 1 also lies 0.01 further along z: 0 + 0.01.
    EXPECT_FLOAT_EQ(second.gameObject().transform().position().z, kHead.z + 0.01f);
}

TEST_F(QueueStationPatternTest, AServedGuestIsHandedOnOnlyFromItsCompletionHookOneByOne) {
    CustomerController& first = Queued(0);
    CustomerController& second = Queued(1);
    ASSERT_GT(FramesUntil([&] { return station_->queueCustomers.size() == 2; }), 0);
    // Serving starts with both guests lined up, so the second has to wait out the first's 1.3 s.
    station_->serving = true;
    ASSERT_GE(FramesUntil([&] { return !first.IsWaiting; }, 2), 0);
    const engine::Micros servedAt = eng().time().realMicros();
    const int frames = FramesUntil([&] { return !station_->handedOn.empty(); });
    EXPECT_NEAR(frames, FramesIn(1.3), 1);
    ASSERT_EQ(station_->handedOn.size(), 1u);
    EXPECT_EQ(station_->handedOn[0].guest.get(), &first);
    EXPECT_FALSE(station_->handedOn[0].stillListed);
    // 20'000 microseconds of slack for the frame step: at least 1.28 s of real time must have
    // passed.
    EXPECT_GE(station_->handedOn[0].at - servedAt, engine::SecondsToMicros(1.3) - 20'000);
    // The second guest moves up and is served in its turn, not before the first has gone.
    ASSERT_GT(FramesUntil([&] { return station_->handedOn.size() == 2; }), 0);
    EXPECT_EQ(station_->handedOn[1].guest.get(), &second);
    EXPECT_TRUE(station_->queueCustomers.empty());
    EXPECT_TRUE(station_->waitingCustomers.empty());
}

TEST_F(QueueStationPatternTest, AGuestOutOfPatienceIsNeverServedAndLeavesTheQueue) {
    CustomerController& first = Queued(0);
    const engine::Ref<CustomerController> weak(first);
    ASSERT_GT(FramesUntil([&] { return first.isTimedOut(); }, FramesIn(5)), 0);
    station_->serving = true;  // too late for the first: it is mad and walks out
    CustomerController& second = Queued(1);
    // 1 s is shorter than the 1.3 s hand-on, so an empty record here does not yet prove who is
    // being served; handedOn[0] and the size below do.
    Frames(FramesIn(1));
    // Checked before first is used again, since a guest that walked out is destroyed and the
    // reference would dangle.
    ASSERT_TRUE(Alive(weak));
    EXPECT_TRUE(station_->handedOn.empty());
    // The queue no longer holds it at its place.
    const engine::Vec3 at = first.gameObject().transform().position();
    EXPECT_GT((at - station_->PlacePosition(0)).Length(), kUnit);
    ASSERT_GT(FramesUntil([&] { return !station_->handedOn.empty(); }, FramesIn(4)), 0);
    EXPECT_EQ(station_->handedOn[0].guest.get(), &second);
    EXPECT_EQ(station_->handedOn.size(), 1u);
    // Zero frames is fine too, as the guest may be gone already; -1 would mean the limit was
    // reached.
    EXPECT_GT(FramesUntil([&] { return !Alive(weak); }, FramesIn(10)), -1);
    EXPECT_FALSE(Alive(weak));
    EXPECT_TRUE(station_->queueCustomers.empty());
}

TEST_F(QueueStationPatternTest, AGuestThatIsGoneLeavesTheQueueAndTheNextHeadIsAnnounced) {
    CustomerController& first = Queued(0);
    Queued(1);
    ASSERT_GT(FramesUntil([&] { return station_->queueCustomers.size() == 2; }), 0);
    // Lets the announcement for two guests go out, so that the count taken next rises just for the
    // loss of the head.
    Frames(FramesIn(0.7));
    const int before = station_->announcements();
    // The test does not tell the station; it has to notice the dead guest and drop it from both
    // lists.
    eng().Destroy(&first.gameObject());
    Frames(FramesIn(0.3));
    EXPECT_EQ(station_->queueCustomers.size(), 1u);
    EXPECT_EQ(station_->waitingCustomers.size(), 1u);
    EXPECT_EQ(station_->announcements(), before + 1);
}

TEST_F(QueueStationPatternTest, TheQueueStandsStillAfterTheLevelEnded) {
    ASSERT_TRUE(station_->queueRoutineRunning());
    Publish(VekMessageType::OnGameEnd);
    EXPECT_FALSE(station_->queueRoutineRunning());
    // Guest and a bare TakeGuest instead of Queued, which would expect the guest to be accepted;
    // here the answer is left open.
    CustomerController& guest = Guest(station_->PlacePosition(0));
    station_->TakeGuest(guest.gameObject());
    Frames(FramesIn(1));
    EXPECT_EQ(station_->announcements(), 0);
    EXPECT_TRUE(orders.empty());
}

}  // namespace
}  // namespace velmora::testing
