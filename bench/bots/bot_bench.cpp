// The bots' headless play, the project's headline figures: how much faster than real time a long
// level plays on one core (and what a 300 s level takes), what ten times the guests cost, how long
// the whole balance run takes on 8 workers, and what one engine costs in memory.
//
// Run pinned to one core for the single-play figures, repeated, in a Release build:
//   taskset -c 2 bench/velmora_bench --benchmark_filter=BotPlanner --benchmark_repetitions=5
#include <sys/resource.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "bots/bot_batch.hpp"
#include "bots/bot_runner.hpp"
#include "bots/campaign.hpp"
#include "engine/storage/paths.hpp"
#include "engine/storage/scratch_folder.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLongLevel = 16;  // the first hotel's 16th level: 270 s, the longest of the hotel
constexpr int kGuestFactor = 10;

velmora::BotLevelRun Run(int hotel, int level, velmora::BotPolicyKind policy, std::uint64_t seed) {
    velmora::BotLevelRun run;
    run.hotel = hotel;
    run.level = level;
    run.policy = policy;
    run.seed = seed;
    return run;
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The shipped content copied to a folder of its own with one level's guest list repeated
// `factor` times, every appearance delay divided by `factor` and the entrance cap multiplied by
// it: the same level, `factor` times as crowded. Removed with it.
class CrowdedContent {
public:
    CrowdedContent(int hotel, int level, int factor) : folder_("velmora-crowded-") {
        const auto shipped = engine::Paths::Resolve("velmora", {}, {}).contentPath;
        std::filesystem::copy(shipped, dir(), std::filesystem::copy_options::recursive);
        const auto file =
            dir() / "LevelsData" /
            ("level_" + std::to_string(hotel) + "_" + std::to_string(level) + ".json");
        std::ifstream in(file);
        nlohmann::ordered_json doc = nlohmann::ordered_json::parse(in);
        const nlohmann::ordered_json once = doc["customers"];
        nlohmann::ordered_json crowded = nlohmann::ordered_json::array();
        for (int i = 0; i < factor; ++i) {
            for (nlohmann::ordered_json guest : once) {
                guest["appearDelay"] = guest["appearDelay"].get<double>() / factor;
                crowded.push_back(guest);
            }
        }
        doc["customers"] = crowded;
        // The entrance lets in as many more at once, or the extra guests would only wait outside.
        doc["maxQueueCount"] = doc["maxQueueCount"].get<int>() * factor;
        guests_ = static_cast<int>(crowded.size());
        baseGuests_ = static_cast<int>(once.size());
        std::ofstream(file, std::ios::trunc) << doc.dump(2);
    }
    const std::filesystem::path& dir() const { return folder_.path(); }
    int guests() const { return guests_; }
    int baseGuests() const { return baseGuests_; }

private:
    engine::ScratchFolder folder_;
    int guests_ = 0;
    int baseGuests_ = 0;
};

// The planner plays the long level from boot to result, one play after another; the counters say
// how many times faster than real time that is and what a 300 s level would take (wall time per
// second of play, times 300), and the process's peak resident memory with one engine alive.
void BM_BotPlannerLongLevel(benchmark::State& state) {
    double played = 0;
    double wall = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        const auto start = Clock::now();
        const velmora::BotLevelResult result =
            velmora::PlayLevelWithBot(Run(1, kLongLevel, velmora::BotPolicyKind::Planner, seed++));
        wall += Seconds(start);
        played += result.playedSeconds;
        if (!result.finished) {
            state.SkipWithError(("the level did not finish: " + result.error).c_str());
            return;
        }
    }
    state.counters["played_s"] = played / static_cast<double>(state.iterations());
    state.counters["times_real_time"] = played / wall;
    state.counters["ms_per_300s_level"] = 300.0 * wall / played * 1000.0;
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_BotPlannerLongLevel)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The same level with ten times the guests (the list repeated, arriving ten times as often),
// played beside the shipped one with the same seeds: what a guest costs in each, and how much
// slower the crowded level is per second of play (the promise: at most ten times).
void BM_BotPlannerTenfoldGuests(benchmark::State& state) {
    const CrowdedContent crowded(1, kLongLevel, kGuestFactor);
    double wallOne = 0;
    double wallTen = 0;
    double playedOne = 0;
    double playedTen = 0;
    double guestsOne = 0;  // who came in
    double guestsTen = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        velmora::BotLevelRun one = Run(1, kLongLevel, velmora::BotPolicyKind::Planner, seed);
        velmora::BotLevelRun ten = one;
        ten.contentDir = crowded.dir();
        ++seed;
        auto start = Clock::now();
        const velmora::BotLevelResult a = velmora::PlayLevelWithBot(one);
        wallOne += Seconds(start);
        start = Clock::now();
        const velmora::BotLevelResult b = velmora::PlayLevelWithBot(ten);
        wallTen += Seconds(start);
        if (!a.finished || !b.finished) {
            state.SkipWithError(("a level did not finish: " + a.error + b.error).c_str());
            return;
        }
        playedOne += a.playedSeconds;
        playedTen += b.playedSeconds;
        guestsOne += a.guests;
        guestsTen += b.guests;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["listed_1x"] = crowded.baseGuests();
    state.counters["listed_10x"] = crowded.guests();
    state.counters["guests_1x"] = guestsOne / n;
    state.counters["guests_10x"] = guestsTen / n;
    state.counters["played_s_1x"] = playedOne / n;
    state.counters["played_s_10x"] = playedTen / n;
    state.counters["ms_per_level_1x"] = wallOne / n * 1000.0;
    state.counters["ms_per_level_10x"] = wallTen / n * 1000.0;
    state.counters["ms_per_guest_1x"] = wallOne * 1000.0 / guestsOne;
    state.counters["ms_per_guest_10x"] = wallTen * 1000.0 / guestsTen;
    state.counters["ms_per_300s_10x"] = 300.0 * wallTen / playedTen * 1000.0;
    // Wall time per second of play, crowded over shipped.
    state.counters["slowdown_10x"] = (wallTen / playedTen) / (wallOne / playedOne);
}
BENCHMARK(BM_BotPlannerTenfoldGuests)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The balance run's level plays: every level of every hotel, the three bots, `seeds` seeds, on 8
// workers, measured; the counter projects the full run (20 seeds) from it, with the campaign the
// balance run plays first (measured once here, on one worker as the balance run plays it).
void BM_BotBalanceRun(benchmark::State& state) {
    const int seeds = static_cast<int>(state.range(0));
    std::vector<velmora::BotLevelRun> runs;
    for (int hotel = 1; hotel <= 4; ++hotel) {
        for (int level = 1; level <= 24; ++level) {
            for (auto policy : {velmora::BotPolicyKind::Planner, velmora::BotPolicyKind::Random,
                                velmora::BotPolicyKind::Idle}) {
                for (int seed = 1; seed <= seeds; ++seed) {
                    runs.push_back(Run(hotel, level, policy, static_cast<std::uint64_t>(seed)));
                }
            }
        }
    }
    double wall = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto results = velmora::PlayLevelsWithBots(runs, 8);
        wall += Seconds(start);
        benchmark::DoNotOptimize(results.data());
    }
    double campaign = 0;
    {
        const auto start = Clock::now();
        const velmora::CampaignReport report = velmora::PlayCampaign(velmora::CampaignOptions{});
        campaign = Seconds(start);
        benchmark::DoNotOptimize(&report);
    }
    const double perPlay =
        wall / static_cast<double>(state.iterations()) / static_cast<double>(runs.size());
    state.counters["plays"] = static_cast<double>(runs.size());
    state.counters["plays_per_s_8_workers"] = 1.0 / perPlay;
    state.counters["campaign_s"] = campaign;
    state.counters["projected_balance_s"] = perPlay * 96 * 20 * 3 + campaign;
    state.counters["peak_rss_MB_8_engines"] = PeakResidentMegabytes();
}
BENCHMARK(BM_BotBalanceRun)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
