#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "bots/bot_policy.hpp"

namespace velmora {

// The station levels a bot plays with: the fresh save's, the ones recommended for the level,
// every item at its top level, or those a campaign player had when it reached the level (given
// in `BotLevelRun::itemLevels`).
enum class BotUpgrades { None, Recommended, Max, Campaign };

std::string_view BotUpgradesName(BotUpgrades upgrades);
std::optional<BotUpgrades> BotUpgradesFromName(std::string_view name);

// One level played by one bot in an engine of its own.
struct BotLevelRun {
    int hotel = 1;
    int level = 1;
    BotPolicyKind policy = BotPolicyKind::Planner;
    std::uint64_t seed = 1;
    BotUpgrades upgrades = BotUpgrades::Recommended;
    // With `BotUpgrades::Campaign`: item id -> level, the campaign's save when it reached this
    // level. Items it does not name keep the fresh save's level.
    std::map<int, int> itemLevels;
    std::filesystem::path contentDir;  // empty: the shipped content
    // When set, the play is recorded to this replay file (`velmora --headless --replay FILE`
    // plays it back and checks it).
    std::filesystem::path recordFile;
};

struct BotLevelResult {
    int hotel = 0;
    int level = 0;
    std::uint64_t seed = 0;
    bool won = false;
    // False when the level had not ended at twice its time limit (a fault, reported as such) or
    // could not be played at all (`error` says why).
    bool finished = false;
    std::string error;
    int objective = 0;
    int objectiveGain = 0;
    int coins = 0;  // the level's coin gain
    int likes = 0;
    int happy = 0;
    int guestsLost = 0;  // guests who left unserved or were not served in time
    int thrown = 0;
    int secondChances = 0;
    int taps = 0;
    double playedSeconds = 0;  // game seconds from Play to the result
    int guests = 0;            // guests who came in
};

// Boots a headless game in a temporary data folder on the manual clock, seeded with the run's
// seed, loads the level and lets the bot play it through taps until the result shows (declining
// any second chance), or until twice the level's time has passed. The station levels are written
// into the player's record once the splash shows, before the level loads, as a game command that
// a recorded play carries, so that its replay makes the same change on the same tick.
BotLevelResult PlayLevelWithBot(const BotLevelRun& run);

}  // namespace velmora
