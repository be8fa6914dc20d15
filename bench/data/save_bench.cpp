// Loading and saving the record of a player who has finished every level of a large catalogue.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include <unistd.h>

#include "data/data_controller.hpp"
#include "data/game_data.hpp"
#include "engine/engine.hpp"

namespace {

using velmora::GameData;

constexpr int kHotels = 20;
constexpr int kLevelsPerHotel = 60;
constexpr int kRoomsPerHotel = 12;
constexpr int kIngredientsPerHotel = 16;
constexpr int kMachinesPerHotel = 16;

struct Catalogue {
    std::vector<velmora::HotelData> hotels;
    GameData::Levels levels;
    std::vector<velmora::BoostData> boosts;
};

template <class Item>
Item MakeItem(int id) {
    Item item;
    item.id = id;
    item.name = "Item " + std::to_string(id);
    item.upgradePrices = {0, 100, 250, 600, 1200};
    item.upgradeGem = {0, 0, 0, 0, 10};
    item.upgradeDuration = {0, 5, 30, 120, 480};
    return item;
}

const Catalogue& BigCatalogue() {
    static const Catalogue catalogue = [] {
        Catalogue c;
        for (int h = 1; h <= kHotels; ++h) {
            velmora::HotelData hotel;
            hotel.id = h;
            hotel.hotelName = "Hotel " + std::to_string(h);
            for (int i = 0; i < kRoomsPerHotel; ++i) {
                hotel.rooms.push_back(MakeItem<velmora::RoomData>(h * 1000 + i));
            }
            for (int i = 0; i < kIngredientsPerHotel; ++i) {
                hotel.ingredients.push_back(MakeItem<velmora::IngredientData>(h * 1000 + 100 + i));
            }
            for (int i = 0; i < kMachinesPerHotel; ++i) {
                hotel.machines.push_back(MakeItem<velmora::MachineData>(h * 1000 + 200 + i));
            }
            c.hotels.push_back(std::move(hotel));
            for (int l = 1; l <= kLevelsPerHotel; ++l) {
                auto level = std::make_shared<velmora::LevelData>();
                level->chapter = h;
                level->id = l;
                c.levels.push_back(level);
            }
        }
        for (int b = 1; b <= 5; ++b) {
            velmora::BoostData boost;
            boost.id = static_cast<velmora::BoostType>(b * 1000000);
            c.boosts.push_back(boost);
        }
        return c;
    }();
    return catalogue;
}

// Every level completed, every item upgraded, a year of daily play and an event per hotel.
GameData FinishedRecord() {
    const Catalogue& c = BigCatalogue();
    GameData record(c.hotels, c.levels, c.boosts, 851234567.0, 851234567.0);
    std::mt19937 random(7);
    for (auto& item : record.items) {
        item.level = 1 + static_cast<int>(random() % 5);
        item.timeStamp = item.level == 5 ? 0 : 851234567.0 + static_cast<double>(random() % 100000);
    }
    for (auto& level : record.levels) {
        level.level = 1;
    }
    for (int d = 0; d < 365; ++d) {
        record.dayPlayed.push_back(d);
    }
    for (int t = 0; t < 60; ++t) {
        record.tutorialsData.push_back(t);
    }
    for (int h = 1; h <= kHotels; ++h) {
        velmora::EventProgress event(300000 + h, 12, 72, 851000000.0 + h);
        event.rewardProgress = {1, 2, 3};
        event.isDone = true;
        record.eventProgresses.push_back(event);
    }
    record.coin = 123456789;
    record.gem = 98765;
    return record;
}

void BM_EncodeFinishedRecord(benchmark::State& state) {
    const GameData record = FinishedRecord();
    const std::string key = velmora::DataController::BuildKey();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string encoded = velmora::DataController::EncodeRecord(record.ToJson(), key);
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeFinishedRecord)->Unit(benchmark::kMillisecond);

// The pure round trip the save format costs: record to stored bytes and back to a record, with
// neither the disk nor the merge with the catalogue.
void BM_RoundTripFinishedRecord(benchmark::State& state) {
    const GameData record = FinishedRecord();
    const std::string key = velmora::DataController::BuildKey();
    for (auto _ : state) {
        const std::string bytes = velmora::DataController::EncodeRecord(record.ToJson(), key);
        GameData decoded = GameData::FromJson(velmora::DataController::DecodeRecord(bytes, key));
        benchmark::DoNotOptimize(decoded.items.data());
    }
    // A trip that loses anything would time the wrong work.
    const GameData decoded = GameData::FromJson(velmora::DataController::DecodeRecord(
        velmora::DataController::EncodeRecord(record.ToJson(), key), key));
    if (!(decoded == record)) {
        state.SkipWithError("the record did not survive the round trip");
    }
}
BENCHMARK(BM_RoundTripFinishedRecord)->Unit(benchmark::kMillisecond);

void BM_LoadAndMergeFinishedRecord(benchmark::State& state) {
    const Catalogue& c = BigCatalogue();
    const std::string key = velmora::DataController::BuildKey();
    const std::string file = velmora::DataController::EncodeRecord(FinishedRecord().ToJson(), key);
    for (auto _ : state) {
        GameData loaded = GameData::FromJson(velmora::DataController::DecodeRecord(file, key));
        loaded.UpdateGamedata(c.hotels, c.levels, c.boosts);
        benchmark::DoNotOptimize(loaded.items.data());
    }
    state.counters["items"] = static_cast<double>(FinishedRecord().items.size());
    state.counters["levels"] = static_cast<double>(c.levels.size());
}
BENCHMARK(BM_LoadAndMergeFinishedRecord)->Unit(benchmark::kMillisecond);

// A running game on a real data folder, its record the finished one.
class SavingGame {
public:
    SavingGame()
        : dir_(std::filesystem::temp_directory_path() /
               ("velmora-save-bench-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_ / "content");
        engine::EngineOptions options;
        options.seed = 1;  // fixed, so every run is the same and the log is not flooded
        options.dataDir = dir_ / "data";
        options.contentDir = dir_ / "content";
        options.timeSource = std::make_shared<engine::ManualTimeSource>();
        engine_ = std::make_unique<engine::Engine>(options);
        engine::Scene& scene = engine_->scenes().CreateScene("Bench");
        controller_ = &scene.CreateRoot("Data").AddComponent<velmora::DataController>();
        engine_->StepSeconds(0.6);
        controller_->gameData = FinishedRecord();
    }
    ~SavingGame() {
        engine_.reset();
        std::filesystem::remove_all(dir_);
    }
    engine::Engine& engine() { return *engine_; }
    velmora::DataController& controller() { return *controller_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    velmora::DataController* controller_ = nullptr;
};

// What a save costs the frame: SaveData and the frame whose end encodes the record and hands it
// to the writer. The disk work runs on the writer's thread meanwhile.
void BM_SaveDataFrame(benchmark::State& state) {
    SavingGame game;
    for (auto _ : state) {
        game.controller().SaveData();
        game.engine().StepFrames(1);
    }
    game.engine().fileWriter().WaitIdle();
}
BENCHMARK(BM_SaveDataFrame)->Unit(benchmark::kMicrosecond);

// The same frame without a save, to tell the save's share from the frame's own cost.
void BM_FrameWithoutSave(benchmark::State& state) {
    SavingGame game;
    for (auto _ : state) {
        game.engine().StepFrames(1);
    }
}
BENCHMARK(BM_FrameWithoutSave)->Unit(benchmark::kMicrosecond);

// The whole way to the disk: both files written atomically and flushed (on the writer's thread,
// waited for here), as the player's machine pays it once per saving frame.
void BM_SaveDataToDisk(benchmark::State& state) {
    SavingGame game;
    for (auto _ : state) {
        game.controller().SaveData();
        game.engine().StepFrames(1);
        game.engine().fileWriter().WaitIdle();
    }
}
BENCHMARK(BM_SaveDataToDisk)->Unit(benchmark::kMillisecond);

}  // namespace
