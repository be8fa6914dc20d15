#include "screens/lobby/upgrade_clock.hpp"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/scene_controller.hpp"
#include "data/data_controller.hpp"
#include "data/hotel_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/settings/settings.hpp"
#include "level/level_scene_test.hpp"
#include "screens/lobby/upgrade_layout.hpp"
#include "stations/machine_base.hpp"

namespace velmora::testing {
namespace {

constexpr int kCoffeeMachine = 1802;  // hotel 1, placed in every level of it

class UpgradeClockTest : public LevelSceneTest {
protected:
    DataController& data() { return *DataController::Instance(eng()); }
    engine::ManualTimeSource& clock() { return *eng().manualClock(); }
    // Moves the wall clock alone, as time passing while the game is closed.
    void ClockForward(double minutes) { clock().SetUtc(clock().UtcNow().AddSeconds(minutes * 60)); }
    // Makes the coffee machine's first step a 90-minute one.
    void NinetyMinuteStep() {
        std::vector<HotelData> hotels = HotelDataController::Instance(eng())->hotelsData;
        for (HotelData& hotel : hotels) {
            for (MachineData& machine : hotel.machines) {
                if (machine.id == kCoffeeMachine) {
                    machine.upgradeDuration[1] = 90;
                }
            }
        }
        HotelDataController::Instance(eng())->SetHotels(std::move(hotels));
    }
    void Start(int id) { data().SetItemStamp(id, data().NowStamp()); }
    double Stamp(int id) { return data().gameData->GetItem(id)->timeStamp; }
    // The plain copy of the save as written now.
    std::string SavedText() {
        Frames(1);
        data().FlushSave();
        std::ifstream file(data().errorDataPath);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    float CoffeeWorkTime(int level) {
        const MachineData* coffee =
            HotelDataController::Instance(eng())->GetMachineDataById(kCoffeeMachine);
        return coffee ? coffee->workTimes.at(static_cast<std::size_t>(level - 1)) : -1;
    }
    // Loads hotel 1's level `level` in the game already booted.
    void LoadBootedLevel(int level) {
        const std::string name = "Hotel_1_" + std::to_string(level);
        ASSERT_TRUE(SceneController::Instance(eng())->LoadScene(name));
        StepUntil([&] { return SceneSettled(name); }, 10 * 60);
    }
};

TEST_F(UpgradeClockTest, AnUpgradeIsAppliedOnceItsTimeHasPassedAndSavedOnce) {
    BootToSplash();
    NinetyMinuteStep();
    ASSERT_EQ(data().GetItemLevel(kCoffeeMachine), 1);
    Start(kCoffeeMachine);
    EXPECT_DOUBLE_EQ(UpgradeDurationSeconds(eng(), kCoffeeMachine), 90 * 60);

    ClockForward(60);
    EXPECT_DOUBLE_EQ(UpgradeSecondsLeft(eng(), kCoffeeMachine), 30 * 60);
    EXPECT_TRUE(ApplyFinishedUpgrades(eng()).empty());
    EXPECT_EQ(data().GetItemLevel(kCoffeeMachine), 1);
    EXPECT_TRUE(UpgradeRunning(eng(), kCoffeeMachine));

    ClockForward(30);
    EXPECT_DOUBLE_EQ(UpgradeSecondsLeft(eng(), kCoffeeMachine), 0);
    const std::vector<AppliedUpgrade> applied = ApplyFinishedUpgrades(eng());
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0], (AppliedUpgrade{kCoffeeMachine, 2, {}}));
    EXPECT_EQ(data().GetItemLevel(kCoffeeMachine), 2);
    EXPECT_EQ(Stamp(kCoffeeMachine), 0);
    EXPECT_FALSE(UpgradeRunning(eng(), kCoffeeMachine));
    // The station plays its upgrade effect at the next level start.
    EXPECT_EQ(eng().settings().GetInt(std::to_string(kCoffeeMachine), 0), 1);
    // Written to the save: what a restart reads.
    EXPECT_NE(SavedText().find("\"id\":1802,\"level\":2,\"timeStamp\":0"), std::string::npos);
    // Applied once: a second pass finds nothing.
    EXPECT_TRUE(ApplyFinishedUpgrades(eng()).empty());
    EXPECT_EQ(data().GetItemLevel(kCoffeeMachine), 2);
}

TEST_F(UpgradeClockTest, AClockMovedBackNeverFinishesAnUpgradeEarly) {
    BootToSplash();
    NinetyMinuteStep();
    Start(kCoffeeMachine);
    const double started = Stamp(kCoffeeMachine);
    ClockForward(-120);  // the player sets the date back two hours
    EXPECT_DOUBLE_EQ(UpgradeSecondsLeft(eng(), kCoffeeMachine), 90 * 60);
    EXPECT_TRUE(ApplyFinishedUpgrades(eng()).empty());
    // The future stamp is clamped to now: the whole step still lies ahead.
    EXPECT_DOUBLE_EQ(Stamp(kCoffeeMachine), started - 120 * 60);
    ClockForward(89);
    EXPECT_TRUE(ApplyFinishedUpgrades(eng()).empty());
    EXPECT_EQ(data().GetItemLevel(kCoffeeMachine), 1);
    ClockForward(1);
    EXPECT_EQ(ApplyFinishedUpgrades(eng()).size(), 1u);
    EXPECT_EQ(data().GetItemLevel(kCoffeeMachine), 2);
}

// Hotel 3's souvenir stall carries its snow globe and its storeroom along.
struct LinkCase {
    int globeLevel;
    int storeroomLevel;
    std::vector<int> raised;
};

TEST_F(UpgradeClockTest, LinkedItemsRiseUntilTheFirstOneAtItsLastLevel) {
    BootToSplash();
    const UpgradeLayout layout = UpgradeLayout::Load(eng(), 3);
    ASSERT_NE(layout.Find(3809), nullptr);
    ASSERT_EQ(layout.Find(3809)->additionalIds, (std::vector<int>{3500, 3810}));
    const std::vector<LinkCase> cases{
        {1, 1, {3500, 3810}},
        {2, 5, {3500}},
        {5, 1, {}},  // the first link is at its top: the storeroom behind it stays
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.globeLevel << "/" << c.storeroomLevel);
        data().SetItemLevel(3809, 1);
        data().SetItemLevel(3500, c.globeLevel);
        data().SetItemLevel(3810, c.storeroomLevel);
        Start(3809);
        ClockForward(UpgradeDurationSeconds(eng(), 3809) / 60);
        const std::vector<AppliedUpgrade> applied = ApplyFinishedUpgrades(eng());
        ASSERT_EQ(applied.size(), 1u);
        EXPECT_EQ(applied[0].raisedLinks, c.raised);
        EXPECT_EQ(data().GetItemLevel(3809), 2);
        const bool globeRaised = !c.raised.empty();
        EXPECT_EQ(data().GetItemLevel(3500), c.globeLevel + (globeRaised ? 1 : 0));
        EXPECT_EQ(data().GetItemLevel(3810), c.storeroomLevel + (c.raised.size() == 2 ? 1 : 0));
    }
}

TEST_F(UpgradeClockTest, AFinishedUpgradeIsInEffectInTheNextLevelWithoutTheUpgradeScreen) {
    BootToSplash();
    NinetyMinuteStep();
    Start(kCoffeeMachine);
    ClockForward(90);
    LoadBootedLevel(2);
    // The station works at its level-2 speed from the level's start.
    EXPECT_FLOAT_EQ(station("CoffeeMachine").workDurationBase, CoffeeWorkTime(2));
    EXPECT_EQ(data().GetItemLevel(kCoffeeMachine), 2);
    EXPECT_EQ(Stamp(kCoffeeMachine), 0);
}

TEST_F(UpgradeClockTest, AnUnfinishedUpgradeLeavesTheLevelAtTheOldLevel) {
    BootToSplash();
    NinetyMinuteStep();
    Start(kCoffeeMachine);
    ClockForward(89);
    LoadBootedLevel(2);
    EXPECT_FLOAT_EQ(station("CoffeeMachine").workDurationBase, CoffeeWorkTime(1));
    EXPECT_TRUE(UpgradeRunning(eng(), kCoffeeMachine));
}

}  // namespace
}  // namespace velmora::testing
