/*
 * Plays the last stretch of a guest's visit: first a taxi on its own, then the two departure
 * stations, a float storage and a taxi stand. A guest goes in through TakeCustomer(), walks to a
 * place in the queue and, once it stands there as the head, is served by a tap. The clerk's work
 * step ends in the payment, counted in game_->coinGain, and the guest walks off with its float or
 * to the taxi's stop. Durations are measured in fixed ticks, and a larger time scale makes each
 * tick cover more game time, so some cases also run with coarse steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/boost_type.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "level/food.hpp"
#include "stations/float_storage.hpp"
#include "stations/queue_station_test.hpp"
#include "stations/rest_room_test.hpp"
#include "stations/taxi_machine.hpp"

namespace velmora::testing {
namespace {

struct DriveCase {
    const char* name;
    double timeScale;  // game seconds per real second: 6 plays the fixed tick as 10 frames a second
    float speed;       // design units per second
};

class TaxiDrive : public RestRoomTest, public ::testing::WithParamInterface<DriveCase> {
protected:
    static constexpr engine::Vec3 kSpawn{1200, 600, 1};
    static constexpr engine::Vec3 kStop{800, 600, 1};  // 5 design units from the spawn point
    static constexpr engine::Vec3 kEnd{200, 600, 1};   // 7.5 design units beyond the stop

    engine::GameObject& Point(const char* name, engine::Vec3 at) {
        engine::GameObject& point = scene().CreateRoot(name);
        point.transform().SetPosition(at);
        return point;
    }
    // Frames of the fixed tick that `seconds` of game time take at the case's time scale.
    int GameFrames(double seconds) const {
        // The small subtraction keeps a rounding error from adding a frame: 1 s at scale 6 is 10
        // frames, and 10.0000001 would otherwise round up to 11. A drive of 0.005 s still counts
        // as 1 frame.
        return static_cast<int>(std::ceil(seconds * kFps / GetParam().timeScale - 1e-6));
    }
};

TEST_P(TaxiDrive, ATaxiArrivesReleasesItsGuestOnceStoppedAndLeavesInBoundedFrames) {
    eng().time().SetTimeScale(static_cast<float>(GetParam().timeScale));
    CustomerController& guest = Guest(0);
    engine::GameObject& stop = Point("TaxiStop", kStop);
    engine::GameObject& end = Point("TaxiEnd", kEnd);
    // Created inactive so that the stop, end point, guest and speed are all set before the taxi
    // wakes.
    engine::GameObject& object = scene().CreateRoot("Taxi", false);
    object.transform().SetPosition(kSpawn);
    Taxi& taxi = object.AddComponent<Taxi>();
    taxi.target = engine::Ref<engine::GameObject>(stop);
    taxi.disposePoint = engine::Ref<engine::GameObject>(end);
    taxi.currentCustomer = engine::Ref<CustomerController>(guest);
    taxi.speed = GetParam().speed;
    taxi.designUnit = kUnit;
    // Tells when the taxi has been destroyed; the plain reference above must not be used after
    // that.
    const engine::Ref<Taxi> alive(taxi);
    object.SetActive(true);

    const double drive = 5.0 / GetParam().speed;  // seconds to the stop
    // conditionWait() on the guest is the sign that the taxi has let it go. At speed 5 the drive
    // takes 1 s, so 60 to 62 frames at scale 1 and 10 to 12 at scale 6.
    const int released = FramesUntil([&] { return guest.conditionWait(); }, 2000);
    EXPECT_GE(released, GameFrames(drive));
    EXPECT_LE(released, GameFrames(drive) + 2);
    ASSERT_TRUE(alive);
    // However large the last step, the taxi must come to rest on the stop and not past it.
    EXPECT_NEAR(taxi.transform().position().x, kStop.x, 0.01f);
    EXPECT_TRUE(taxi.stopped());
    EXPECT_FALSE(taxi.leaving());

    // Counted from the release: the halt, then 7.5 units of road, which is 1.5 s at speed 5. The
    // lower limit takes in the halt alone, the upper one the whole way.
    const double away = Taxi::kStopSeconds + 7.5 / GetParam().speed;
    const int gone = FramesUntil([&] { return !alive; }, 2000);
    EXPECT_GE(gone, GameFrames(Taxi::kStopSeconds));
    EXPECT_LE(gone, GameFrames(away) + 3);
}

// At scale 6 a tick is 0.1 s of game time, so speed 1000 would cover 100 units in one tick, with
// the stop only 5 away: the taxi has to be held at the stop.
INSTANTIATE_TEST_SUITE_P(Frames, TaxiDrive,
                         ::testing::Values(DriveCase{"SixtyFramesASecond", 1, 5},
                                           DriveCase{"TenFramesASecond", 6, 5},
                                           DriveCase{"FasterThanAFrame", 6, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr int kStorageId = 960;
constexpr int kTaxiId = 961;
constexpr int kRide = 100;   // the float and the ride: worth ingredient 100's 5 coins
constexpr double kStep = 1;  // seconds of the clerk's work step

enum class Departure { Float, Taxi };

// A float storage or a taxi stand whose queue centres on kCentre, with the taxi's stop, spawn
// point and drive-off point on one line to its right.
class DepartureTest : public QueueStationTest {
protected:
    static constexpr engine::Vec3 kCentre{640, 420, 0};
    static constexpr engine::Vec3 kTaxiStop{900, 420, 0};
    static constexpr engine::Vec3 kTaxiSpawn{1260, 420, 0};  // 4.5 design units from the stop
    static constexpr engine::Vec3 kTaxiEnd{100, 420, 0};     // 10 design units beyond it

    engine::GameObject& Point(const char* name, engine::Vec3 at) {
        engine::GameObject& point = scene().CreateRoot(name);
        point.transform().SetPosition(at);
        return point;
    }

    // Registers the catalogue entries and the item first, places the chosen station, then starts
    // the level, so callers get a station in a running level. taxi_ is set only for a taxi stand
    // and stays null otherwise.
    DepartureStation& Open(Departure kind, float taxiSpeed = 6) {
        Machine(kStorageId, 1, {kStep, kStep});
        Machine(kTaxiId, 1, {kStep, kStep});
        AddTemplates({Item(kRide, {100})});
        engine::GameObject& centre = Point("DepartureQueue", kCentre);
        const auto common = [&](DepartureStation& station) {
            station.itemId = kRide;
            station.receiptTableId = kDeskId;
            station.queueTarget = &centre;
        };
        DepartureStation* station = nullptr;
        if (kind == Departure::Float) {
            engine::GameObject& end = Point("FloatExit", kExit);
            station = &AddStation<FloatStorage>("FloatStorage", kStorageId, {640, 300}, {640, 360},
                                                [&](FloatStorage& storage) {
                                                    common(storage);
                                                    storage.disposePos = &end;
                                                });
        } else {
            engine::GameObject& stop = Point("TaxiStop", kTaxiStop);
            engine::GameObject& spawn = Point("TaxiSpawn", kTaxiSpawn);
            engine::GameObject& end = Point("TaxiEnd", kTaxiEnd);
            taxi_ = &AddStation<TaxiMachine>("TaxiStand", kTaxiId, {640, 300}, {640, 360},
                                             [&](TaxiMachine& stand) {
                                                 common(stand);
                                                 stand.taxiWaitPos = &stop;
                                                 stand.spawnPoint = &spawn;
                                                 stand.finalPoint = &end;
                                                 stand.taxiSpeed = taxiSpeed;
                                             });
            station = taxi_;
        }
        PlayLevel();
        return *station;
    }

    static float DestinationX(const CustomerController& guest) {
        const auto* agent = guest.gameObject().GetComponent<engine::NavAgent>();
        // No place in these tests has a negative x, so -1 fails the position checks instead of
        // passing for a place.
        return agent && agent->hasDestination() ? agent->destination().x : -1;
    }
    bool InQueue(const DepartureStation& station, const CustomerController& guest) const {
        // A guest joins this list some frames after TakeCustomer(), so tests wait for it rather
        // than assume it.
        for (const auto& entry : station.queueCustomers) {
            if (entry.get() == &guest.gameObject()) {
                return true;
            }
        }
        return false;
    }

    TaxiMachine* taxi_ = nullptr;
};

class DeparturePlaces : public DepartureTest, public ::testing::WithParamInterface<Departure> {};

TEST_P(DeparturePlaces, GuestsTakeTheirFirstPlacesAlternatelyLeftAndRightOfTheCentre) {
    DepartureStation& station = Open(GetParam());
    std::vector<CustomerController*> guests;
    for (int n = 0; n < 5; ++n) {
        guests.push_back(&Guest());
        station.TakeCustomer(guests.back()->gameObject());
    }
    Frames(1);
    // Signed places in design units from the centre: with 80 world units each, the five guests
    // head for x 560, 720, 480, 800 and 400.
    const float expected[] = {-1, 1, -2, 2, -3};
    for (int n = 0; n < 5; ++n) {
        EXPECT_NEAR(DestinationX(*guests[n]), kCentre.x + expected[n] * kUnit, 1) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Stations, DeparturePlaces,
                         ::testing::Values(Departure::Float, Departure::Taxi),
                         [](const auto& info) {
                             return std::string(info.param == Departure::Float ? "FloatStorage"
                                                                               : "TaxiMachine");
                         });

TEST_F(DepartureTest, EachSideOfTheQueueMovesUpOnItsOwnPlacesWhenTheHeadLeaves) {
    DepartureStation& station = Open(Departure::Float);
    CustomerController& first = Guest();   // left
    CustomerController& second = Guest();  // right
    CustomerController& third = Guest();   // left
    // Each joins the queue before the next is sent: the queue is in order of arrival.
    for (CustomerController* guest : {&first, &second, &third}) {
        station.TakeCustomer(guest->gameObject());
        ASSERT_GT(FramesUntil([&] { return InQueue(station, *guest); }, 900), 0);
    }
    Frames(1);
    // Once queued, a guest keeps its side, but its distance grows with its rank in the whole
    // queue: one unit plus rank times step. Ranks 0, 1 and 2 give 1 unit left, 1 unit and one step
    // right, 1 unit and two steps left.
    const float step = station.offSet.x * kUnit;
    EXPECT_NEAR(DestinationX(first), kCentre.x - kUnit, 1);
    EXPECT_NEAR(DestinationX(second), kCentre.x + kUnit + step, 1);
    EXPECT_NEAR(DestinationX(third), kCentre.x - kUnit - 2 * step, 1);

    ASSERT_GT(FramesUntil([&] { return station.HeadAtPlace(); }, 600), 0);
    Tap(station);
    // Leaving the queue is what shifts the rest: ranks 1 and 2 become 0 and 1, so both remaining
    // guests come one step closer without changing sides.
    ASSERT_GT(FramesUntil([&] { return !InQueue(station, first); }, 600), 0);
    Frames(1);
    // The right-hand guest is the head now, on the right's head place; the left-hand guest
    // moves up on the left.
    EXPECT_NEAR(DestinationX(second), kCentre.x + kUnit, 1);
    EXPECT_NEAR(DestinationX(third), kCentre.x - kUnit - step, 1);
    // Taken before the new head reaches its place, so that a rise shows that its own arrival was
    // announced.
    const int announced = station.announcements();
    ASSERT_GT(FramesUntil([&] { return station.HeadAtPlace(); }, 600), 0);
    ASSERT_GT(FramesUntil([&] { return station.announcements() > announced; }, 10), 0);
    EXPECT_EQ(station.Head(), &second);
}

// Departing guests line up closer than at the other stations' queues: their head counts as
// arrived only within a tenth of a design unit of its place.
TEST_F(DepartureTest, TheHeadCountsAsArrivedOnlyWithinATenthOfADesignUnitOfItsPlace) {
    EXPECT_FLOAT_EQ(DepartureStation::kDepartureHeadDistance, 0.1f);
    EXPECT_LT(DepartureStation::kDepartureHeadDistance, QueueStation::kHeadDistance);
    DepartureStation& station = Open(Departure::Taxi);
    CustomerController& guest = Guest();
    station.TakeCustomer(guest.gameObject());
    ASSERT_GT(FramesUntil([&] { return station.HeadAtPlace(); }, 600), 0);
    const auto* agent = guest.gameObject().GetComponent<engine::NavAgent>();
    ASSERT_NE(agent, nullptr);
    const engine::Vec2 place = agent->destination();
    const float z = guest.gameObject().transform().position().z;
    struct Case {
        float off;  // design units from the place
        bool arrived;
    };
    for (const Case c : {Case{0.05f, true}, Case{0.15f, false}, Case{0.3f, false}}) {
        SCOPED_TRACE(c.off);
        // Moved by hand with no frame stepped before the checks, so the agent can't walk back. The
        // limit of 0.1 is 8 world units: 0.05 is 4 and counts, 0.15 is 12 and 0.3 is 24, which do
        // not.
        guest.gameObject().transform().SetPosition({place.x + c.off * kUnit, place.y, z});
        EXPECT_EQ(station.HeadAtPlace(), c.arrived);
        EXPECT_EQ(station.Report().headAtPlace, c.arrived);
        EXPECT_EQ(station.Report().queued, 1);
    }
}

class FloatStorageCoins : public DepartureTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FloatStorageCoins, TheServedGuestPaysTheFloatsValueAndLeavesCarryingIt) {
    if (GetParam()) {
        // Put in place before Open() starts the level.
        levels().boosts = {BoostType::DoubleCoin};
    }
    DepartureStation& station = Open(Departure::Float);
    // A reference that notices the guest's removal, which the last wait below relies on.
    const engine::Ref<CustomerController> guest(Guest());
    station.TakeCustomer(guest->gameObject());
    ASSERT_GT(FramesUntil([&] { return station.HeadAtPlace(); }, 600), 0);

    Tap(station);
    // Timing starts with the work step, not with the tap, so the clerk's walk doesn't count. One
    // step is 60 frames, and payment is due within a frame of its end.
    ASSERT_GT(FramesUntil([&] { return station.stepRunning(); }, 600), 0);
    const int step = FramesIn(kStep);
    const int paid = FramesUntil([&] { return game_->coinGain > 0; }, step + 10);
    EXPECT_GE(paid, step - 1);
    EXPECT_LE(paid, step + 1);
    EXPECT_EQ(game_->coinGain, GetParam() ? 10 : 5);
    bool carries = false;
    for (std::size_t i = 0; i < guest->gameObject().childCount(); ++i) {
        const Food* food = guest->gameObject().child(i).GetComponent<Food>();
        carries = carries || (food && food->FoodId() == kRide);
    }
    EXPECT_TRUE(carries);
    // The guest is off the waiting list as soon as it has paid; the queue is checked only once it
    // has gone.
    EXPECT_TRUE(station.waitingCustomers.empty());

    ASSERT_GT(FramesUntil([&] { return !Alive(guest); }, 1200), 0);
    EXPECT_TRUE(station.queueCustomers.empty());
    EXPECT_EQ(game_->coinGain, GetParam() ? 10 : 5);  // paid once
}

INSTANTIATE_TEST_SUITE_P(Boost, FloatStorageCoins, ::testing::Values(false, true),
                         [](const auto& info) {
                             return std::string(info.param ? "DoubleCoin" : "Plain");
                         });

// Who reaches the stop first: the taxi, the guest, or the taxi so early that it has left again.
enum class First { Taxi, Guest, TaxiGone };

struct RideCase {
    const char* name;
    double timeScale;  // 6 plays the fixed tick as 10 frames a second
    float taxiSpeed;   // design units per second
    First first;
};

class TaxiRide : public DepartureTest, public ::testing::WithParamInterface<RideCase> {};

TEST_P(TaxiRide, TheServedGuestPaysOnceAndLeavesInTheTaxiWhichArrivesAndDrivesOff) {
    const RideCase& c = GetParam();
    DepartureStation& station = Open(Departure::Taxi, c.taxiSpeed);
    const engine::Ref<CustomerController> guest(Guest());
    station.TakeCustomer(guest->gameObject());
    ASSERT_GT(FramesUntil([&] { return station.HeadAtPlace(); }, 600), 0);
    // Changed only now, so the walk to the head place is the same in each case, whatever its
    // scale.
    eng().time().SetTimeScale(static_cast<float>(c.timeScale));

    Tap(station);
    const int served = FramesUntil([&] { return game_->coinGain > 0; }, 600);
    ASSERT_GT(served, 0);
    EXPECT_EQ(game_->coinGain, 5);
    EXPECT_EQ(taxi_->taxisCalled(), 0) << "called only once the guest is sent off";
    ASSERT_GT(FramesUntil([&] { return taxi_->taxisCalled() == 1; }, 10), 0);
    ASSERT_EQ(taxi_->Taxis().size(), 1u);
    // Held apart from the stand's list, which is empty once the taxi has gone.
    const engine::Ref<Taxi> taxi = taxi_->Taxis().front();
    const engine::GameObject& body = taxi->gameObject().child(0);
    EXPECT_EQ(body.GetComponent<engine::SpriteRenderer>()->sprite, "taxi");

    // Frames of the fixed tick: the taxi's drive in and out, its stop, the guest's walk.
    const double gameSeconds = (kTaxiSpawn.x - kTaxiEnd.x) / kUnit / c.taxiSpeed +
                               Taxi::kStopSeconds + (kTaxiStop.x - kCentre.x) / kGuestSpeed;
    // The drives, the halt and the walk are added up as if one followed another, though they
    // overlap. At speed 6 the road of 14.5 units takes about 2.4 s, and the walk from the centre
    // about 1.1 s; 12 frames are added for slack.
    const int bound = static_cast<int>(std::ceil(gameSeconds * kFps / c.timeScale)) + 12;
    int stoppedAt = -1;
    int boardedAt = -1;
    int goneAt = -1;
    float nearest = kTaxiSpawn.x;  // the taxi never passes its stop on the way in
    for (int frame = 1; frame <= bound && (taxi || Alive(guest)); ++frame) {
        Frames(1);
        // Sampled after each tick, so boarding and stopping in the same tick get the same frame
        // number.
        if (boardedAt < 0 && !Alive(guest)) {
            boardedAt = frame;
        }
        if (!taxi) {
            goneAt = goneAt < 0 ? frame : goneAt;
            continue;
        }
        if (!taxi->leaving()) {
            // The taxi drives towards smaller x, so the smallest x before it leaves shows how far
            // it went in.
            nearest = std::min(nearest, taxi->transform().position().x);
        }
        if (stoppedAt < 0 && taxi->stopped()) {
            stoppedAt = frame;
        }
    }
    ASSERT_GT(stoppedAt, 0);
    ASSERT_GT(boardedAt, 0) << "the guest left within " << bound << " frames";
    ASSERT_GT(goneAt, 0) << "the taxi drove off within " << bound << " frames";
    EXPECT_GE(boardedAt, stoppedAt) << "never boards before the taxi stops";
    switch (c.first) {
        case First::Guest:
            EXPECT_LE(boardedAt, stoppedAt + 2) << "waiting at the stop, it boards at once";
            break;
        case First::Taxi:
            EXPECT_LT(boardedAt, goneAt);
            break;
        case First::TaxiGone:
            EXPECT_GT(boardedAt, goneAt) << "it still leaves on reaching the stop";
            break;
    }
    EXPECT_GE(goneAt, stoppedAt + static_cast<int>(Taxi::kStopSeconds * kFps / c.timeScale));
    EXPECT_GE(nearest, kTaxiStop.x - 0.5f);
    EXPECT_TRUE(station.queueCustomers.empty());
    EXPECT_TRUE(station.waitingCustomers.empty());
    EXPECT_TRUE(taxi_->Taxis().empty());
    EXPECT_EQ(game_->coinGain, 5);  // paid once
}

// The taxi has 4.5 units to the stop: 0.75 s at speed 6, 4.5 s at speed 1, less than a tick at
// 1000. The guest walks from the first head place at x 560 to 900, about 1.4 s at 240 a second, so
// it comes after the taxi, before it, or when the taxi has already gone.
INSTANTIATE_TEST_SUITE_P(Frames, TaxiRide,
                         ::testing::Values(RideCase{"TaxiFirst", 1, 6, First::Taxi},
                                           RideCase{"GuestFirst", 1, 1, First::Guest},
                                           RideCase{"TaxiGoneFirst", 1, 1000, First::TaxiGone},
                                           RideCase{"TaxiFirstAtTenFrames", 6, 6, First::Taxi},
                                           RideCase{"GuestFirstAtTenFrames", 6, 1, First::Guest},
                                           RideCase{"TaxiGoneFirstAtTenFrames", 6, 1000,
                                                    First::TaxiGone}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmora::testing
