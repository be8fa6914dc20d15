// What a level costs: one frame of a busy level of each hotel (guests walking, waiting in line
// and ordering in every room, queueing at the hotel's own stations, the clerk working), the same
// with ten times the guests, and a whole 300-second level of the first hotel played headless.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/bench_game.hpp"
#include "core/game.hpp"
#include "core/scene_controller.hpp"
#include "data/data_controller.hpp"
#include "data/level_data.hpp"
#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/input/input_router.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/storage/file_io.hpp"
#include "level/assistant_character.hpp"
#include "level/command.hpp"
#include "level/customer_controller.hpp"
#include "level/customer_factory.hpp"
#include "level/customer_state.hpp"
#include "level/game_controller.hpp"
#include "level/level_layout.hpp"
#include "online/game_services.hpp"
#include "online/local_remote_config.hpp"
#include "stations/fireplace.hpp"
#include "stations/machine_base.hpp"
#include "stations/queue_station.hpp"
#include "stations/rest_room.hpp"
#include "stations/souvenir_stall.hpp"
#include "stations/welcome_gate.hpp"

namespace {

constexpr int kLevel = 20;         // a late level of each hotel: nearly every station takes part
constexpr int kTurnFrames = 5;     // the steady player acts this often
constexpr int kSampleFrames = 60;  // the busy-ness counters sample this often (rarely: it is timed)

std::string SceneName(int hotel) {
    return "Hotel_" + std::to_string(hotel) + "_" + std::to_string(kLevel);
}

velmora::LevelLayout HotelLayout(int hotel) {
    const std::string document = "Scenes/Hotel_" + std::to_string(hotel);
    return velmora::ReadLevelLayout(
        engine::ReadFile(std::filesystem::path(VELMORA_DEFAULT_CONTENT_DIR) / (document + ".json"))
            .value_or(""),
        document);
}

// A booted game in a data folder of its own, playing level kLevel of `hotel`.
class LevelRig {
public:
    // `guests` guest entries arriving `gapSeconds` apart, with room for all of them at the
    // entrance; 0 keeps the shipped level as it is.
    LevelRig(int hotel, int guests, float gapSeconds)
        : game_("level-bench-" + std::to_string(hotel) + "-" + std::to_string(guests), 7),
          scene_(SceneName(hotel)),
          layout_(HotelLayout(hotel)) {
        engine::Engine& eng = game_.eng();
        ok_ = game_.StepToSplash();
        if (!ok_) {
            return;
        }
        auto* levels = velmora::LevelDataController::Instance(eng);
        std::shared_ptr<const velmora::LevelData> level;
        for (const auto& candidate : levels->levelsData) {
            if (candidate && candidate->chapter == hotel && candidate->id == kLevel) {
                level = candidate;
            }
        }
        if (!level) {
            ok_ = false;
            return;
        }
        if (guests > 0) {
            auto busy = std::make_shared<velmora::LevelData>(*level);
            const std::vector<velmora::CustomerData> shipped = busy->customers;
            busy->customers.clear();
            for (int i = 0; i < guests; ++i) {
                velmora::CustomerData entry = shipped[static_cast<std::size_t>(i) % shipped.size()];
                entry.appearDelay = gapSeconds;
                busy->customers.push_back(entry);
            }
            busy->maxQueueCount = guests;
            // Play goes on for as long as the benchmark runs: no time limit to speak of.
            busy->limitTime = 100000;
            level = busy;
        }
        // No condition whose breach stops play for the second-chance offer: the steady player
        // is slower than a good one, and the level is to be played, not lost half-way.
        auto played = std::make_shared<velmora::LevelData>(*level);
        played->conditions.clear();
        level = played;
        levels->currentLevel = level;
        velmora::SceneController::Instance(eng)->LoadScene(scene_);
        ok_ = eng.StepUntil(
            [&eng, this] {
                const auto* scenes = velmora::SceneController::Instance(eng);
                const engine::Scene* scene = eng.scenes().activeScene();
                return scenes && !scenes->isChanging() && scene && scene->name() == scene_ &&
                       velmora::GameController::Instance(eng);
            },
            60 * 60);
        if (ok_) {
            eng.system<engine::InputRouter>().TapNamed("TargetPlayButton");
            eng.StepFrames(2);
            // Counts what the clerk fetches, to show the clerk really works.
            if (engine::GameObject* clerk = eng.scenes().Find("Clerk")) {
                if (auto* character = clerk->GetComponent<velmora::AssistantCharacter>()) {
                    clerk_ = engine::Ref<velmora::AssistantCharacter>(character);
                    takeFood_ = character->OnTakeFood.AddListener([this] { ++itemsTaken_; });
                }
            }
        }
    }

    bool ok() const { return ok_; }
    engine::Engine& eng() { return game_.eng(); }

    // A steady player who gives the clerk one job at a time, as a person would: delivers what a
    // room ordered once the clerk holds it, checks guests out and in (to the room each asks
    // for), fetches what rooms order (the input first for an item made from one) and cleans
    // dirty rooms. Every tap goes through the input router as a player's would.
    void PlayerTurn() {
        engine::Engine& e = eng();
        auto* spawner = velmora::CustomerFactory::Instance(e);
        velmora::AssistantCharacter* c = clerk_.get();
        if (!spawner || !c || !ClerkIdle(*c)) {
            return;
        }
        std::vector<velmora::RestRoom*> rooms;
        for (const auto& ref : spawner->restRooms) {
            if (velmora::RestRoom* room = ref.get()) {
                rooms.push_back(room);
            }
        }
        for (velmora::RestRoom* r : rooms) {
            const int order = r->CurrentActiveOrder();
            if ((r->state == velmora::RoomState::Occupied && order > 0 && c->HaveItem(order)) ||
                (r->state == velmora::RoomState::Dirt && c->HaveItem(r->cleanItemId))) {
                Tap(r->gameObject().name());
                return;
            }
        }
        if (ServeGuestStations(*c)) {
            return;
        }
        if (Head(*spawner, spawner->lines.waitingOutCustomers(),
                 velmora::CustomerState::PreCheckOut)) {
            Tap("CheckOutLine");
            return;
        }
        if (velmora::CustomerController* g = Head(*spawner, spawner->lines.waitingCustomers(),
                                                  velmora::CustomerState::PreCheckIn)) {
            const velmora::LayoutStation* asked = layout_.FindStation(g->customerData.roomId);
            engine::GameObject* object = asked ? e.scenes().Find(asked->name) : nullptr;
            auto* r = object ? object->GetComponent<velmora::RestRoom>() : nullptr;
            if (r && r->state == velmora::RoomState::Idle) {
                Tap("CheckInLine");
                Tap(asked->name);
                return;
            }
        }
        if (!c->CanHoldItem()) {
            // Both hands hold what no room wants now: throw the left one away.
            Tap("HandSlot_0");
            return;
        }
        for (velmora::RestRoom* r : rooms) {
            const int order = r->CurrentActiveOrder();
            if (r->state == velmora::RoomState::Occupied && order > 0 && !c->HaveItem(order)) {
                if (const velmora::LayoutStation* maker = MakerOf(order)) {
                    const int input = InputOf(*maker, order);
                    // A producer whose items wait at a pick-up point: fetch them there.
                    const velmora::LayoutStation* pickUp = PickUpOf(*maker);
                    if (pickUp && Report(maker->name).stock > 0) {
                        Tap(pickUp->name);
                        return;
                    }
                    if (input == 0) {
                        Tap(maker->name);
                        return;
                    }
                    // An item made from an input: fetch it when done, wait while it is being
                    // made, else bring the input.
                    const velmora::StationReport report = Report(maker->name);
                    if (report.stock > 0 || c->HaveItem(input)) {
                        Tap(maker->name);
                        return;
                    }
                    if (report.state != "Working") {
                        if (const velmora::LayoutStation* inputMaker = MakerOf(input)) {
                            Tap(inputMaker->name);
                            return;
                        }
                    }
                }
            }
        }
        for (velmora::RestRoom* r : rooms) {
            if (r->state == velmora::RoomState::Dirt && !c->HaveItem(r->cleanItemId)) {
                if (const velmora::LayoutStation* cleaner = layout_.FindStation(r->cleanRoomId)) {
                    Tap(cleaner->name);
                }
                return;
            }
        }
    }

    // The hotel's own stations on the guests' way, when they need the clerk: the gate opened for
    // a queue, the fire fed (its logs fetched and racked first), the garden, the stall (restocked
    // from its storeroom) and the departure stations serving their heads.
    bool ServeGuestStations(velmora::AssistantCharacter& c) {
        for (const velmora::LayoutStation& site : layout_.stations) {
            engine::GameObject* object = eng().scenes().Find(site.name);
            auto* station = object ? object->GetComponent<velmora::MachineBase>() : nullptr;
            if (!station || !station->isMachineUnlocked) {
                continue;
            }
            if (auto* gate = dynamic_cast<velmora::WelcomeGate*>(station)) {
                if (!gate->isOpen() && !gate->queueCustomers.empty()) {
                    return Tap(site.name);
                }
            } else if (auto* fire = dynamic_cast<velmora::Fireplace*>(station)) {
                if (!fire->burning() && !fire->queueCustomers.empty()) {
                    return Restock(c, site, fire->itemLeft > 0);
                }
            } else if (auto* stall = dynamic_cast<velmora::SouvenirStall*>(station)) {
                if (!stall->waitingCustomers.empty()) {
                    return Restock(c, site, stall->itemLeft > 0);
                }
            } else if (auto* queue = dynamic_cast<velmora::QueueStation*>(station)) {
                if (queue->HeadAtPlace()) {
                    return Tap(site.name);
                }
            }
        }
        return false;
    }
    // Serves a stocked station when it has stock, else brings its refill item from the
    // dispenser to its refill point.
    bool Restock(velmora::AssistantCharacter& c, const velmora::LayoutStation& site, bool stocked) {
        if (stocked) {
            return Tap(site.name);
        }
        for (const velmora::LayoutStation& point : layout_.stations) {
            if (point.kind != velmora::StationKind::SouvenirRefillMachine ||
                point.sourceId != site.id) {
                continue;
            }
            if (c.HaveItem(point.refillItemId)) {
                return Tap(point.name);
            }
            for (const velmora::LayoutStation& dispenser : layout_.stations) {
                if (dispenser.kind == velmora::StationKind::CleanRoom &&
                    dispenser.cleanItemId == point.refillItemId && c.CanHoldItem()) {
                    return Tap(dispenser.name);
                }
            }
        }
        return false;
    }

    int ActiveGuests() {
        auto* spawner = velmora::CustomerFactory::Instance(eng());
        return spawner ? static_cast<int>(spawner->activeCustomers().size()) : 0;
    }
    int OccupiedRooms() {
        auto* spawner = velmora::CustomerFactory::Instance(eng());
        int occupied = 0;
        if (spawner) {
            for (const auto& ref : spawner->restRooms) {
                if (const velmora::RestRoom* room = ref.get();
                    room && room->state == velmora::RoomState::Occupied) {
                    ++occupied;
                }
            }
        }
        return occupied;
    }
    // Items the clerk picked up since the level started.
    int itemsTaken() const { return itemsTaken_; }
    const velmora::GameController* controller() { return velmora::GameController::Instance(eng()); }
    bool playing() {
        const velmora::GameController* game = controller();
        return game && game->phase() == velmora::GameController::Phase::Playing;
    }

    // The busy-ness counters every level benchmark prints, so that a rig where nothing happens
    // shows at a glance: guests alive, rooms occupied and the share of samples in play
    // (averages over the samples); items the clerk picked up, coins earned and guests
    // served (totals over the measured frames).
    struct Sampler {
        double guests = 0;
        double rooms = 0;
        double playing = 0;
        int samples = 0;
        int items = 0;
        int coins = 0;
        int served = 0;
        int itemsBefore = 0;
        int coinsBefore = 0;
        int servedBefore = 0;
        long plans = 0;                          // paths the guests' agents planned
        std::map<std::uint64_t, int> plansSeen;  // guest object -> its agent's plans last sample

        void Begin(LevelRig& rig) {
            plansSeen.clear();
            itemsBefore = rig.itemsTaken();
            const velmora::GameController* game = rig.controller();
            coinsBefore = game ? game->coinGain : 0;
            servedBefore = game ? game->servedGain : 0;
        }
        void Take(LevelRig& rig) {
            if (auto* spawner = velmora::CustomerFactory::Instance(rig.eng())) {
                for (velmora::CustomerController* guest : spawner->activeCustomers()) {
                    const auto* agent = guest->gameObject().GetComponent<engine::NavAgent>();
                    if (!agent) {
                        continue;
                    }
                    const engine::ObjectId id = guest->gameObject().objectId();
                    const std::uint64_t key = (std::uint64_t{id.index} << 32) | id.generation;
                    auto [at, fresh] = plansSeen.emplace(key, agent->pathsPlanned());
                    if (!fresh) {
                        plans += agent->pathsPlanned() - at->second;
                        at->second = agent->pathsPlanned();
                    }
                }
            }
            guests += rig.ActiveGuests();
            rooms += rig.OccupiedRooms();
            playing += rig.playing() ? 1 : 0;
            ++samples;
        }
        void End(LevelRig& rig) {
            items += rig.itemsTaken() - itemsBefore;
            const velmora::GameController* game = rig.controller();
            coins += game ? game->coinGain - coinsBefore : 0;
            served += game ? game->servedGain - servedBefore : 0;
        }
        // `perIteration`: totals per benchmark iteration (a whole level) instead of overall.
        void Report(benchmark::State& state, bool perIteration = false) const {
            const double n = samples > 0 ? samples : 1;
            const auto total =
                perIteration ? benchmark::Counter::kAvgIterations : benchmark::Counter::kDefaults;
            state.counters["guests_alive"] = guests / n;
            state.counters["rooms_occupied"] = rooms / n;
            state.counters["in_play"] = playing / n;
            state.counters["clerk_items"] = benchmark::Counter(items, total);
            state.counters["coins"] = benchmark::Counter(coins, total);
            state.counters["served"] = benchmark::Counter(served, total);
            // Paths planned per guest and second of play: far below one a frame (60) when guests
            // standing in line plan nothing.
            const double guestSeconds = guests * kSampleFrames / 60.0;
            state.counters["plans_per_guest_s"] = guestSeconds > 0 ? plans / guestSeconds : 0;
        }
    };

private:
    // Taps the named object as a player would; true, so that a turn can end on it.
    bool Tap(const std::string& name) {
        eng().system<engine::InputRouter>().TapNamed(name);
        return true;
    }
    velmora::StationReport Report(const std::string& name) {
        engine::GameObject* object = eng().scenes().Find(name);
        auto* station = object ? object->GetComponent<velmora::MachineBase>() : nullptr;
        return station ? station->Report() : velmora::StationReport{};
    }
    // Nothing queued and the last task done.
    static bool ClerkIdle(velmora::AssistantCharacter& c) {
        if (c.capacity() > 0 && c.commandAt(c.firstIndex())) {
            return false;
        }
        velmora::Command* active = c.activeCommand();
        return !active || active->IsCompleted();
    }
    // The first waiter of a line when it is in `state`, or null.
    static velmora::CustomerController* Head(velmora::CustomerFactory& spawner,
                                             const std::vector<engine::ObjectId>& waiting,
                                             velmora::CustomerState state) {
        if (waiting.empty()) {
            return nullptr;
        }
        velmora::CustomerController* g = spawner.Guest(waiting.front());
        return g && g->state == state && !g->isTimedOut() ? g : nullptr;
    }
    // The station that hands out `item` (a dispenser for an input such as the stew's
    // vegetables).
    const velmora::LayoutStation* MakerOf(int item) const {
        for (const velmora::LayoutStation& site : layout_.stations) {
            if (site.kind == velmora::StationKind::FlowerPotRoom) {
                continue;
            }
            if (std::find(site.itemIds.begin(), site.itemIds.end(), item) != site.itemIds.end() ||
                (site.kind == velmora::StationKind::CleanRoom && site.cleanItemId == item)) {
                return &site;
            }
        }
        return nullptr;
    }
    // The pick-up point of `maker`, or null when its items are taken from it directly.
    const velmora::LayoutStation* PickUpOf(const velmora::LayoutStation& maker) const {
        for (const velmora::LayoutStation& site : layout_.stations) {
            if (site.kind == velmora::StationKind::TakeAwayMachine && site.sourceId == maker.id) {
                return &site;
            }
        }
        return nullptr;
    }
    // The input the clerk brings to `maker` for `item`, 0 when it needs none.
    static int InputOf(const velmora::LayoutStation& maker, int item) {
        for (std::size_t i = 0; i < maker.itemIds.size() && i < maker.inputIds.size(); ++i) {
            if (maker.itemIds[i] == item) {
                return maker.inputIds[i];
            }
        }
        return 0;
    }

    bench::BenchGame game_;
    std::string scene_;
    velmora::LevelLayout layout_;
    bool ok_ = false;
    int turn_ = 0;
    int itemsTaken_ = 0;
    engine::Connection takeFood_;
    engine::Ref<velmora::AssistantCharacter> clerk_;
};

// One frame of a busy level with `guests` guests. A guest the steady player does not get to in
// time gives up and leaves, so a level only stays busy for a while: frames are measured in a
// window of kWindowFrames from kWarmUpFrames on (every guest arrived, the rooms full, the clerk
// going), and a fresh level is brought up, untimed, for the next window.
constexpr int kWarmUpFrames = 60 * 10;
constexpr int kWindowFrames = 60 * 30;

void StepPlayed(LevelRig& rig, int frame, LevelRig::Sampler* sampler) {
    if (frame % kTurnFrames == 0) {
        rig.PlayerTurn();
    }
    if (sampler && frame % kSampleFrames == 0) {
        sampler->Take(rig);
    }
    rig.eng().StepFrames(1);
}

std::unique_ptr<LevelRig> WarmedUpRig(int hotel, int guests) {
    // Every guest arrives within the first ten seconds.
    auto rig = std::make_unique<LevelRig>(hotel, guests, 8.0f / static_cast<float>(guests));
    if (rig->ok()) {
        for (int f = 0; f < kWarmUpFrames; ++f) {
            StepPlayed(*rig, f, nullptr);
        }
    }
    return rig;
}

void BusyFrame(benchmark::State& state, int hotel, int guests) {
    std::unique_ptr<LevelRig> rig = WarmedUpRig(hotel, guests);
    if (!rig->ok()) {
        state.SkipWithError("the level did not come up");
        return;
    }
    LevelRig::Sampler sampler;
    sampler.Begin(*rig);
    int frame = 0;
    for (auto _ : state) {
        if (frame == kWindowFrames) {
            state.PauseTiming();
            sampler.End(*rig);
            rig.reset();
            rig = WarmedUpRig(hotel, guests);
            sampler.Begin(*rig);
            frame = 0;
            state.ResumeTiming();
        }
        StepPlayed(*rig, frame++, &sampler);
    }
    sampler.End(*rig);
    sampler.Report(state);
}

// The argument is the hotel.
void BM_LevelBusyFrame(benchmark::State& state) {
    BusyFrame(state, static_cast<int>(state.range(0)), 20);
}
void BM_LevelBusyFrameTenTimesTheGuests(benchmark::State& state) {
    BusyFrame(state, static_cast<int>(state.range(0)), 200);
}
BENCHMARK(BM_LevelBusyFrame)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelBusyFrameTenTimesTheGuests)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

// A whole level of 300 s (18,000 ticks) of the first hotel's shipped level 20, with the steady
// player.
void BM_LevelHeadless300s(benchmark::State& state) {
    LevelRig::Sampler sampler;
    for (auto _ : state) {
        state.PauseTiming();
        auto rig = std::make_unique<LevelRig>(1, 0, 0.0f);
        if (!rig->ok()) {
            state.SkipWithError("the level did not come up");
            return;
        }
        state.ResumeTiming();
        sampler.Begin(*rig);
        for (int f = 0; f < 18000; ++f) {
            StepPlayed(*rig, f, &sampler);
        }
        state.PauseTiming();
        sampler.End(*rig);
        rig.reset();
        state.ResumeTiming();
    }
    sampler.Report(state, true);
}
BENCHMARK(BM_LevelHeadless300s)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
