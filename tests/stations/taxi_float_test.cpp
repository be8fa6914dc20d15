#include <gtest/gtest.h>

#include <cmath>

#include "data/boost_type.hpp"
#include "engine/nav/nav_agent.hpp"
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
        return static_cast<int>(std::ceil(seconds * kFps / GetParam().timeScale - 1e-6));
    }
};

TEST_P(TaxiDrive, ATaxiArrivesReleasesItsGuestOnceStoppedAndLeavesInBoundedFrames) {
    eng().time().SetTimeScale(static_cast<float>(GetParam().timeScale));
    CustomerController& guest = Guest(0);
    engine::GameObject& stop = Point("TaxiStop", kStop);
    engine::GameObject& end = Point("TaxiEnd", kEnd);
    engine::GameObject& object = scene().CreateRoot("Taxi", false);
    object.transform().SetPosition(kSpawn);
    Taxi& taxi = object.AddComponent<Taxi>();
    taxi.target = engine::Ref<engine::GameObject>(stop);
    taxi.disposePoint = engine::Ref<engine::GameObject>(end);
    taxi.currentCustomer = engine::Ref<CustomerController>(guest);
    taxi.speed = GetParam().speed;
    taxi.designUnit = kUnit;
    const engine::Ref<Taxi> alive(taxi);
    object.SetActive(true);

    const double drive = 5.0 / GetParam().speed;  // seconds to the stop
    const int released = FramesUntil([&] { return guest.conditionWait(); }, 2000);
    EXPECT_GE(released, GameFrames(drive));
    EXPECT_LE(released, GameFrames(drive) + 2);
    ASSERT_TRUE(alive);
    EXPECT_NEAR(taxi.transform().position().x, kStop.x, 0.01f);
    EXPECT_TRUE(taxi.stopped());
    EXPECT_FALSE(taxi.leaving());

    const double away = Taxi::kStopSeconds + 7.5 / GetParam().speed;
    const int gone = FramesUntil([&] { return !alive; }, 2000);
    EXPECT_GE(gone, GameFrames(Taxi::kStopSeconds));
    EXPECT_LE(gone, GameFrames(away) + 3);
}

INSTANTIATE_TEST_SUITE_P(Frames, TaxiDrive,
                         ::testing::Values(DriveCase{"SixtyFramesASecond", 1, 5},
                                           DriveCase{"TenFramesASecond", 6, 5},
                                           DriveCase{"FasterThanAFrame", 6, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

constexpr int kStorageId = 960;
constexpr int kFloat = 100;  // worth ingredient 100's 5 coins
constexpr double kStep = 1;  // seconds of the clerk's work step

class FloatStorageTest : public QueueStationTest {
protected:
    static constexpr engine::Vec3 kCentre{640, 420, 0};

    FloatStorage& Place() {
        Machine(kStorageId, 1, {kStep, kStep});
        AddTemplates({Item(kFloat, {100})});
        engine::GameObject& centre = scene().CreateRoot("FloatQueue");
        centre.transform().SetPosition(kCentre);
        engine::GameObject& end = scene().CreateRoot("FloatExit");
        end.transform().SetPosition(kExit);
        return AddStation<FloatStorage>("FloatStorage", kStorageId, {640, 300}, {640, 360},
                                        [&](FloatStorage& station) {
                                            station.itemId = kFloat;
                                            station.receiptTableId = kDeskId;
                                            station.queueTarget = &centre;
                                            station.disposePos = &end;
                                        });
    }
};

TEST_F(FloatStorageTest, GuestsTakeTheirFirstPlacesAlternatelyLeftAndRightOfTheCentre) {
    FloatStorage& station = Place();
    PlayLevel();
    std::vector<CustomerController*> guests;
    for (int n = 0; n < 5; ++n) {
        guests.push_back(&Guest());
        station.TakeCustomer(guests.back()->gameObject());
    }
    Frames(1);
    const float expected[] = {-1, 1, -2, 2, -3};
    for (int n = 0; n < 5; ++n) {
        const auto* agent = guests[n]->gameObject().GetComponent<engine::NavAgent>();
        ASSERT_TRUE(agent && agent->hasDestination()) << n;
        EXPECT_NEAR(agent->destination().x, kCentre.x + expected[n] * kUnit, 1) << n;
    }
}

class FloatStorageCoins : public FloatStorageTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FloatStorageCoins, TheServedGuestPaysTheFloatsValueAndLeavesCarryingIt) {
    if (GetParam()) {
        levels().boosts = {BoostType::DoubleCoin};
    }
    FloatStorage& station = Place();
    PlayLevel();
    const engine::Ref<CustomerController> guest(Guest());
    station.TakeCustomer(guest->gameObject());
    ASSERT_GT(FramesUntil([&] { return station.HeadAtPlace(); }, 600), 0);

    Tap(station);
    ASSERT_GT(FramesUntil([&] { return station.stepRunning(); }, 600), 0);
    const int step = FramesIn(kStep);
    const int paid = FramesUntil([&] { return game_->coinGain > 0; }, step + 10);
    EXPECT_GE(paid, step - 1);
    EXPECT_LE(paid, step + 1);
    EXPECT_EQ(game_->coinGain, GetParam() ? 10 : 5);
    bool carries = false;
    for (std::size_t i = 0; i < guest->gameObject().childCount(); ++i) {
        const Food* food = guest->gameObject().child(i).GetComponent<Food>();
        carries = carries || (food && food->FoodId() == kFloat);
    }
    EXPECT_TRUE(carries);
    EXPECT_TRUE(station.waitingCustomers.empty());

    ASSERT_GT(FramesUntil([&] { return !Alive(guest); }, 1200), 0);
    EXPECT_TRUE(station.queueCustomers.empty());
    EXPECT_EQ(game_->coinGain, GetParam() ? 10 : 5);  // paid once
}

INSTANTIATE_TEST_SUITE_P(Boost, FloatStorageCoins, ::testing::Values(false, true),
                         [](const auto& info) {
                             return std::string(info.param ? "DoubleCoin" : "Plain");
                         });

}  // namespace
}  // namespace velmora::testing
