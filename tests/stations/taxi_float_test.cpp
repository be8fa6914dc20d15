#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace velmora::testing
