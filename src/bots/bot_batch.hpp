#pragma once

#include <string>
#include <vector>

#include "bots/bot_runner.hpp"

namespace velmora {

// Plays every run on up to `jobs` worker threads, each run in an engine of its own (nothing is
// shared between them), and returns the results in the order of `runs`, so that the outcome does
// not depend on how many workers there were.
std::vector<BotLevelResult> PlayLevelsWithBots(const std::vector<BotLevelRun>& runs, int jobs);

// The results of one level over its seeds.
struct BotLevelSummary {
    int hotel = 0;
    int level = 0;
    BotPolicyKind policy = BotPolicyKind::Planner;
    int seeds = 0;
    int wins = 0;
    int unfinished = 0;  // runs that did not end (or could not be played)
    int objective = 0;
    double objectiveGain = 0;  // means over the seeds
    double coins = 0;
    double likes = 0;
    double happy = 0;
    double guestsLost = 0;
    double thrown = 0;
    double secondChances = 0;
    double playedSeconds = 0;
    std::string error;  // the first error met, if any
};

// Groups results by level, in order of first appearance.
std::vector<BotLevelSummary> SummariseBotResults(const std::vector<BotLevelResult>& results,
                                                 BotPolicyKind policy);

}  // namespace velmora
