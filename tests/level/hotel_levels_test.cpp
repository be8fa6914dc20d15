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

#include "data/customer_data.hpp"
#include "data/level_data.hpp"
#include "engine/log/log.hpp"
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
// A scripted player: it reads what a player sees (guests, rooms, stations) and taps, one job for
// the clerk at a time.

class ScriptedHotelPlayTest : public HotelLevelTest {
protected:
    bool ClerkIdle() {
        AssistantCharacter& c = clerk();
        if (c.capacity() > 0 && c.commandAt(c.firstIndex())) {
            return false;
        }
        Command* active = c.activeCommand();
        return !active || active->IsCompleted();
    }
    const LayoutStation* MakerOf(int item) const {
        for (const LayoutStation& site : layout_.stations) {
            if (std::find(site.itemIds.begin(), site.itemIds.end(), item) != site.itemIds.end() &&
                site.kind != StationKind::FlowerPotRoom) {
                return &site;
            }
        }
        return DispenserOf(item);
    }
    // Where the clerk goes next to come by `item`: a pick-up point that holds it, else its maker.
    const LayoutStation* NextStationFor(int item) {
        const LayoutStation* maker = MakerOf(item);
        if (!maker) {
            return nullptr;
        }
        for (const LayoutStation& site : layout_.stations) {
            if (site.kind == StationKind::TakeAwayMachine && site.sourceId == maker->id &&
                station(maker->name).Report().stock > 0) {
                return &site;
            }
        }
        return maker;
    }
    std::vector<RestRoom*> OpenRooms() {
        std::vector<RestRoom*> rooms;
        for (const LayoutStation& site : layout_.stations) {
            if (site.kind == StationKind::RestRoom) {
                if (auto* r = object(site.name).GetComponent<RestRoom>()) {
                    rooms.push_back(r);
                }
            }
        }
        return rooms;
    }
    CustomerController* Head(const std::vector<engine::ObjectId>& waiting, CustomerState state) {
        if (waiting.empty()) {
            return nullptr;
        }
        CustomerController* g = spawner().Guest(waiting.front());
        return g && g->state == state && !g->isTimedOut() ? g : nullptr;
    }
    bool Tap(const std::string& name) {
        taps_.push_back(name);
        return TapObject(name) == engine::TapOutcome::World;
    }
    bool Tapped(const std::string& name) const {
        return std::find(taps_.begin(), taps_.end(), name) != taps_.end();
    }

    const LayoutStation* RefillPointOf(int id) const {
        for (const LayoutStation& site : layout_.stations) {
            if (site.kind == StationKind::SouvenirRefillMachine && site.sourceId == id) {
                return &site;
            }
        }
        return nullptr;
    }
    // The hotel's own stations on the guests' way, when they need the clerk.
    bool ServeGuestStations() {
        if (auto* gate = StationOfKind<WelcomeGate>(StationKind::WelcomeGate);
            gate && gate->isMachineUnlocked && !gate->isOpen() && !gate->queueCustomers.empty()) {
            return Tap(gate->gameObject().name());
        }
        if (auto* fire = StationOfKind<Fireplace>(StationKind::Fireplace);
            fire && fire->isMachineUnlocked && !fire->burning() && !fire->queueCustomers.empty()) {
            if (fire->itemLeft > 0) {
                return Tap(fire->gameObject().name());
            }
            const LayoutStation* rack = RefillPointOf(fire->id);
            if (rack && clerk().HaveItem(rack->refillItemId)) {
                return Tap(rack->name);
            }
            if (const LayoutStation* pile = rack ? DispenserOf(rack->refillItemId) : nullptr;
                pile && clerk().CanHoldItem()) {
                return Tap(pile->name);
            }
        }
        if (auto* garden = StationOfKind<FlowerGarden>(StationKind::FlowerGarden);
            garden && garden->isMachineUnlocked && garden->HeadAtPlace()) {
            return Tap(garden->gameObject().name());
        }
        for (StationKind kind : {StationKind::TaxiMachine, StationKind::FloatStorage}) {
            if (auto* departure = StationOfKind<QueueStation>(kind);
                departure && departure->isMachineUnlocked && departure->HeadAtPlace()) {
                return Tap(departure->gameObject().name());
            }
        }
        return false;
    }
    const LayoutStation* DispenserOf(int item) const {
        for (const LayoutStation& site : layout_.stations) {
            if (site.kind == StationKind::CleanRoom && site.cleanItemId == item) {
                return &site;
            }
        }
        return nullptr;
    }

    bool PlayerActs() {
        if (!ClerkIdle()) {
            return false;
        }
        AssistantCharacter& c = clerk();
        const std::vector<RestRoom*> rooms = OpenRooms();
        for (RestRoom* r : rooms) {
            const int order = r->CurrentActiveOrder();
            if (r->state == RoomState::Occupied && order > 0 && c.HaveItem(order)) {
                return Tap(r->gameObject().name());
            }
            if (r->state == RoomState::Dirt && c.HaveItem(r->cleanItemId)) {
                return Tap(r->gameObject().name());
            }
        }
        if (ServeGuestStations()) {
            return true;
        }
        if (Head(spawner().lines.waitingOutCustomers(), CustomerState::PreCheckOut)) {
            return Tap("CheckOutLine");
        }
        if (CustomerController* g =
                Head(spawner().lines.waitingCustomers(), CustomerState::PreCheckIn)) {
            const LayoutStation* asked = Site(g->customerData.roomId);
            auto* r = asked ? object(asked->name).GetComponent<RestRoom>() : nullptr;
            if (r && r->state == RoomState::Idle) {
                Tap("CheckInLine");
                return Tap(asked->name);
            }
        }
        if (!c.CanHoldItem()) {
            return false;
        }
        for (RestRoom* r : rooms) {
            const int order = r->CurrentActiveOrder();
            if (r->state == RoomState::Occupied && order > 0 && !c.HaveItem(order)) {
                if (const LayoutStation* maker = NextStationFor(order)) {
                    return Tap(maker->name);
                }
            }
        }
        for (RestRoom* r : rooms) {
            if (r->state == RoomState::Dirt && !c.HaveItem(r->cleanItemId)) {
                if (const LayoutStation* cleaner = Site(r->cleanRoomId)) {
                    return Tap(cleaner->name);
                }
            }
        }
        return false;
    }
    void PlayUntilOver(int maxFrames) {
        for (int frames = 0; !game().won() && frames < maxFrames;) {
            if (game().phase() > GameController::Phase::Playing && !game().won() &&
                game().phase() != GameController::Phase::Ending) {
                return;
            }
            if (PlayerActs()) {
                frames += 1;
            } else {
                Step(5);
                frames += 5;
            }
        }
    }

    std::vector<std::string> taps_;
};

struct EarlyWin {
    int hotel;
    int level;
    const char* station;  // the hotel's own station the level brings, which the player must use
};

class EarlyHotelWinTest : public ScriptedHotelPlayTest,
                          public ::testing::WithParamInterface<EarlyWin> {};

TEST_P(EarlyHotelWinTest, ScriptedPlayerWinsThroughTheHotelsOwnStation) {
    const EarlyWin c = GetParam();
    Load(c.hotel, c.level);
    StartPlay();
    const int coinsBefore = game().coinGain;
    PlayUntilOver(static_cast<int>(game().TotalTime() + 10) * 60);
    ASSERT_TRUE(game().won().has_value())
        << "stopped in phase " << static_cast<int>(game().phase()) << ", condition "
        << game().violatedId << " broken, " << game().guestOut << " guests out, "
        << game().noServeCount << " unserved";
    EXPECT_TRUE(*game().won());
    EXPECT_GE(game().GetObjectiveGain(), game().currentLevel->objective);
    EXPECT_GT(game().coinGain, coinsBefore);
    EXPECT_EQ(game().guestOut + game().noServeCount + game().throwCount, 0);
    EXPECT_EQ(spawner().totalCompletedCustomer, game().TotalCustomers());
    EXPECT_TRUE(Tapped(c.station)) << c.station << " was never needed";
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
