// The bots' headless play: how much faster than real time a level plays, how long a batch of
// plays takes on several workers, and what one engine costs in memory.
#include <sys/resource.h>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "bots/bot_batch.hpp"
#include "bots/bot_runner.hpp"

namespace {

using Clock = std::chrono::steady_clock;

velmora::BotLevelRun Run(int level, velmora::BotPolicyKind policy, std::uint64_t seed) {
    velmora::BotLevelRun run;
    run.hotel = 1;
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

// The planner plays a long level (270 s of play time) from boot to result; the counters say how
// many times faster than real time that is and what a 300 s level would take.
void BM_BotPlannerLongLevel(benchmark::State& state) {
    double played = 0;
    double wall = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const velmora::BotLevelResult result =
            velmora::PlayLevelWithBot(Run(16, velmora::BotPolicyKind::Planner, 1));
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        played += result.playedSeconds;
        benchmark::DoNotOptimize(result.won);
    }
    state.counters["played_s"] = played / static_cast<double>(state.iterations());
    state.counters["times_real_time"] = played / wall;
    state.counters["ms_per_300s_level"] = 300.0 / (played / wall) * 1000.0;
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_BotPlannerLongLevel)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Every level of the first hotel, three bots, `seeds` seeds each, on 8 workers; the counter
// projects the full balance run (96 levels x 20 seeds x 3 bots) from it.
void BM_BotBatchFirstHotel(benchmark::State& state) {
    const int seeds = 2;
    std::vector<velmora::BotLevelRun> runs;
    for (int level = 1; level <= 24; ++level) {
        for (auto policy : {velmora::BotPolicyKind::Planner, velmora::BotPolicyKind::Random,
                            velmora::BotPolicyKind::Idle}) {
            for (int seed = 1; seed <= seeds; ++seed) {
                runs.push_back(Run(level, policy, static_cast<std::uint64_t>(seed)));
            }
        }
    }
    double wall = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto results = velmora::PlayLevelsWithBots(runs, 8);
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(results.data());
    }
    const double perRun =
        wall / static_cast<double>(state.iterations()) / static_cast<double>(runs.size());
    state.counters["plays"] = static_cast<double>(runs.size());
    state.counters["projected_balance_s"] = perRun * 96 * 20 * 3;
}
BENCHMARK(BM_BotBatchFirstHotel)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
