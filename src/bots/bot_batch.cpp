/*
 * Spreads bot runs over threads and condenses their results into one summary per level.
 * PlayLevelsWithBots sizes the result vector up front and lets workers draw indices from a shared
 * atomic counter. SummariseBotResults adds each result to its level's entry, then turns the sums
 * into means.
 */
#include "bots/bot_batch.hpp"

#include <algorithm>
#include <atomic>
#include <thread>

namespace velmora {

std::vector<BotLevelResult> PlayLevelsWithBots(const std::vector<BotLevelRun>& runs, int jobs) {
    std::vector<BotLevelResult> results(runs.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // next++ hands each index to one worker, so no two threads write the same slot and results
        // needs no lock.
        for (std::size_t i = next++; i < runs.size(); i = next++) {
            results[i] = PlayLevelWithBot(runs[i]);
        }
    };
    // Zero or negative jobs count as one, and workers never outnumber runs: 3 runs with 8 jobs
    // give 3. An empty list gives 0 and returns through the single-thread path.
    const std::size_t workers =
        std::min<std::size_t>(runs.size(), static_cast<std::size_t>(std::max(1, jobs)));
    if (workers <= 1) {
        work();
        return results;
    }
    std::vector<std::thread> threads;
    threads.reserve(workers);
    for (std::size_t w = 0; w < workers; ++w) {
        threads.emplace_back(work);
    }
    for (std::thread& t : threads) {
        t.join();
    }
    return results;
}

std::vector<BotLevelSummary> SummariseBotResults(const std::vector<BotLevelResult>& results,
                                                 BotPolicyKind policy) {
    std::vector<BotLevelSummary> out;
    for (const BotLevelResult& r : results) {
        auto it = std::find_if(out.begin(), out.end(), [&](const BotLevelSummary& s) {
            return s.hotel == r.hotel && s.level == r.level;
        });
        if (it == out.end()) {
            BotLevelSummary s;
            s.hotel = r.hotel;
            s.level = r.level;
            s.policy = policy;
            out.push_back(s);
            // push_back may move the storage, so the iterator has to be taken anew.
            it = out.end() - 1;
        }
        BotLevelSummary& s = *it;
        ++s.seeds;
        s.wins += r.won ? 1 : 0;
        s.unfinished += r.finished ? 0 : 1;
        s.objective = std::max(s.objective, r.objective);
        s.objectiveGain += r.objectiveGain;
        s.coins += r.coins;
        s.likes += r.likes;
        s.happy += r.happy;
        s.guestsLost += r.guestsLost;
        s.thrown += r.thrown;
        s.secondChances += r.secondChances;
        s.playedSeconds += r.playedSeconds;
        if (s.error.empty() && !r.error.empty()) {
            s.error = r.error;
        }
    }
    for (BotLevelSummary& s : out) {
        // Seeds, wins and unfinished stay totals, and objective is a maximum; the listed fields
        // become means. Coin gains of 10 and 20 give 15.
        const double n = std::max(1, s.seeds);
        for (double* v : {&s.objectiveGain, &s.coins, &s.likes, &s.happy, &s.guestsLost, &s.thrown,
                          &s.secondChances, &s.playedSeconds}) {
            *v /= n;
        }
    }
    return out;
}

}  // namespace velmora
