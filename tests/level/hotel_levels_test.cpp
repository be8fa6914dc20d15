// The levels of the garden resort, the snowy lodge and the lagoon resort as the player meets them:
// every level builds from its hotel's layout and plays a few seconds without a fault, and an early
// level of each is won by a scripted player through taps alone, using the hotel's own stations
// (the welcome gate, the fireplace with its logs, the flower garden).

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "bots/bot_play.hpp"
#include "bots/bot_policy.hpp"
#include "data/customer_data.hpp"
#include "data/level_data.hpp"
#include "engine/log/log.hpp"
#include "engine/random/random.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/screens/screen_machine.hpp"
#include "engine/storage/file_io.hpp"
#include "level/assistant_character.hpp"
#include "level/command.hpp"
#include "level/customer_controller.hpp"
#include "level/customer_factory.hpp"
#include "level/customer_state.hpp"
#include "level/game_controller.hpp"
#include "level/level_layout.hpp"
#include "level/level_scene_test.hpp"
#include "stations/fireplace.hpp"
#include "stations/flower_garden.hpp"
#include "stations/machine_base.hpp"
#include "stations/queue_station.hpp"
#include "stations/rest_room.hpp"
#include "stations/souvenir_stall.hpp"
#include "stations/taxi_machine.hpp"
#include "stations/welcome_gate.hpp"

namespace velmora::testing {
namespace {

LevelLayout HotelLayout(int hotel) {
    const std::string document = "Scenes/Hotel_" + std::to_string(hotel);
    const auto text =
        engine::ReadFile(std::filesystem::path(VELMORA_DEFAULT_CONTENT_DIR) / (document + ".json"));
    return ReadLevelLayout(text.value_or(""), document);
}

// Counts the errors logged while it lives.
class ErrorLog {
public:
    ErrorLog()
        : sink_(engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
              if (level == engine::LogLevel::Error) {
                  lines_.emplace_back(text);
              }
          })) {}
    ~ErrorLog() { engine::Log::RemoveSink(sink_); }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    int sink_;
};

class HotelLevelTest : public LevelSceneTest {
protected:
    void Load(int hotel, int level) {
        layout_ = HotelLayout(hotel);
        LoadLevel(level, hotel);
    }
    const LayoutStation* Site(int id) const { return layout_.FindStation(id); }
    const LayoutStation* SiteOfKind(StationKind kind) const {
        for (const LayoutStation& site : layout_.stations) {
            if (site.kind == kind) {
                return &site;
            }
        }
        return nullptr;
    }
    template <class T>
    T* StationOfKind(StationKind kind) {
        const LayoutStation* site = SiteOfKind(kind);
        return site ? object(site->name).GetComponent<T>() : nullptr;
    }
    std::string MainState() { return game().mainStateMachine->currentStateName(); }

    LevelLayout layout_;
};

// ---------------------------------------------------------------------------------------------
// Every level builds and plays.

class EveryHotelLevelTest : public HotelLevelTest,
                            public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(EveryHotelLevelTest, BuildsFromItsLayoutAndPlaysWithoutAFault) {
    const auto [hotel, level] = GetParam();
    ErrorLog errors;
    Load(hotel, level);
    ASSERT_NE(eng().scenes().Find("Floor"), nullptr);
    // Every placed station stands under its layout name; all but rooms the catalogue opens later
    // (and their flower pots) are played by a station class.
    for (const LayoutStation& site : layout_.stations) {
        engine::GameObject* placed = eng().scenes().Find(site.name);
        ASSERT_NE(placed, nullptr) << site.name;
        const bool roomLater = site.kind == StationKind::RestRoom &&
                               !placed->GetComponent<RestRoom>() && placed->child(0).activeSelf();
        if (!roomLater && site.kind != StationKind::FlowerPotRoom) {
            EXPECT_NE(placed->GetComponent<MachineBase>(), nullptr) << site.name;
        }
    }
    StartPlay();
    const int guestsBefore = spawner().totalSpawnedCustomer;
    StepSeconds(8);
    EXPECT_EQ(game().phase(), GameController::Phase::Playing);
    EXPECT_GT(spawner().totalSpawnedCustomer, guestsBefore) << "no guest arrived in 8 s";
    for (const std::string& line : errors.lines()) {
        ADD_FAILURE() << line;
    }
}

std::vector<std::tuple<int, int>> AllLevels() {
    std::vector<std::tuple<int, int>> levels;
    for (int hotel = 2; hotel <= 4; ++hotel) {
        for (int level = 1; level <= 24; ++level) {
            levels.emplace_back(hotel, level);
        }
    }
    return levels;
}

INSTANTIATE_TEST_SUITE_P(OtherHotels, EveryHotelLevelTest, ::testing::ValuesIn(AllLevels()),
                         [](const auto& info) {
                             return "Hotel" + std::to_string(std::get<0>(info.param)) + "Level" +
                                    std::to_string(std::get<1>(info.param));
                         });

// ---------------------------------------------------------------------------------------------
// An early level of each hotel won by the planner bot, which sees only what the driver's state
// shows and acts only by taps at screen points, using the hotel's own stations.

struct EarlyWin {
    int hotel;
    int level;
    const char* station;  // the hotel's own station the level brings (the case's name)
};

class EarlyHotelWinTest : public HotelLevelTest, public ::testing::WithParamInterface<EarlyWin> {};

TEST_P(EarlyHotelWinTest, ScriptedPlayerWinsThroughTheHotelsOwnStation) {
    const EarlyWin c = GetParam();
    Load(c.hotel, c.level);
    StartPlay();
    const int coinsBefore = game().coinGain;
    const std::unique_ptr<BotPolicy> planner = MakeBotPolicy(BotPolicyKind::Planner);
    engine::Random random(kTestSeed, kBotRandomStream);
    const BotPlayOutcome play = PlayRunningLevel(eng(), *planner, random, &layout_,
                                                 LevelFrameBudget(game().currentLevel->limitTime));
    EXPECT_GT(play.taps, 0);
    ASSERT_TRUE(game().won().has_value())
        << "stopped in phase " << static_cast<int>(game().phase()) << ", condition "
        << game().violatedId << " broken, " << game().guestOut << " guests out, "
        << game().noServeCount << " unserved";
    EXPECT_TRUE(*game().won());
    EXPECT_GE(game().GetObjectiveGain(), game().currentLevel->objective);
    EXPECT_GT(game().coinGain, coinsBefore);
    EXPECT_EQ(game().guestOut + game().noServeCount + game().throwCount, 0);
    EXPECT_EQ(spawner().totalCompletedCustomer, game().TotalCustomers());
    // Every guest the level sends to the hotel's own stations went through them.
    int preCheckIn = 0;
    int departing = 0;
    for (const CustomerData& entry : game().currentLevel->customers) {
        preCheckIn += entry.preCheckIn != 0 ? 1 : 0;
        departing += entry.postOrder > 0 ? 1 : 0;
    }
    if (auto* gate = StationOfKind<WelcomeGate>(StationKind::WelcomeGate)) {
        EXPECT_EQ(gate->passedCount(), preCheckIn);
    }
    if (auto* taxi = StationOfKind<TaxiMachine>(StationKind::TaxiMachine); taxi && departing) {
        EXPECT_EQ(taxi->taxisCalled(), departing);
    }
    if (auto* fire = StationOfKind<Fireplace>(StationKind::Fireplace)) {
        EXPECT_GE(fire->burns(), 1);
        EXPECT_TRUE(fire->waitingCustomers.empty());
    }
    for (StationKind kind : {StationKind::FlowerGarden, StationKind::SouvenirStall,
                             StationKind::FloatStorage, StationKind::TaxiMachine}) {
        if (auto* queue = StationOfKind<QueueStation>(kind)) {
            EXPECT_TRUE(queue->waitingCustomers.empty()) << StationKindName(kind);
            EXPECT_TRUE(queue->queueCustomers.empty()) << StationKindName(kind);
        }
    }
    StepUntil([&] { return MainState() == "WinState"; }, 5 * 60);
}

INSTANTIATE_TEST_SUITE_P(OtherHotels, EarlyHotelWinTest,
                         ::testing::Values(EarlyWin{2, 2, "WelcomeGate"},
                                           EarlyWin{3, 2, "Fireplace"},
                                           EarlyWin{4, 3, "FlowerGarden"},
                                           EarlyWin{4, 8, "FloatStorage"}),
                         [](const auto& info) {
                             return "Hotel" + std::to_string(info.param.hotel) + "Level" +
                                    std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace velmora::testing
