#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bots/bot_policy.hpp"

namespace velmora {

// How a campaign is played: a player from a fresh save through the whole game, by taps only.
struct CampaignOptions {
    BotPolicyKind policy = BotPolicyKind::Planner;
    std::uint64_t seed = 1;  // the game's and the bot's seed
    // Where the save is played and left. It must be empty or missing (a campaign starts from a
    // fresh save and never plays over someone's); empty: a temporary folder, removed afterwards.
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;  // empty: the shipped content
    // Stop once this many levels have been won (0: play until every level is won).
    int stopAfterWins = 0;
    // A level lost this many times in a row is where the campaign is stuck.
    int maxAttemptsPerLevel = 10;
    // Level (hotel, id) -> how many of its first attempts the idle bot plays instead of `policy`
    // (and loses): to see the loop through losses, retries and an empty energy bar.
    std::map<std::pair<int, int>, int> idleAttempts;
};

// One level of the campaign, from its first start to its win.
struct CampaignLevel {
    int hotel = 0;
    int level = 0;
    int attempts = 0;
    int wins = 0;
    int losses = 0;
    int unfinished = 0;   // attempts that had no outcome within twice the level's time
    int coinsBefore = 0;  // held when it was first started
    int coinsAfter = 0;   // held back in the lobby after its win, rewards taken (before shopping)
    int coinGain = 0;     // what its win paid (the level's coins and its end bonus)
    // At its first start: the cheapest upgrade on offer (0: none), and what the upgrades it
    // recommends and the player lacked would have cost.
    int cheapestUpgrade = 0;
    int recommendedPrice = 0;
    // Item id -> level of the level's hotel's items when it was first started.
    std::map<int, int> itemLevels;
};

// One attempt at a level, in the order played.
struct CampaignAttempt {
    int hotel = 0;
    int level = 0;
    BotPolicyKind policy = BotPolicyKind::Planner;
    bool won = false;
    bool finished = false;
    int hearts = 0;       // hearts left once it had started (the one it cost spent)
    int coins = 0;        // coins held when it started
    int energyWaits = 0;  // times the campaign had waited for a heart before it started
    double playedSeconds = 0;
};

// One upgrade bought through the upgrade screen.
struct CampaignUpgrade {
    int hotel = 0;  // the level offered next when it was bought
    int level = 0;
    int item = 0;
    int toLevel = 0;
    int price = 0;             // coins paid
    int coinsBefore = 0;       // held before paying
    bool recommended = false;  // the next level recommends this item at least at toLevel
};

struct CampaignReport {
    BotPolicyKind policy = BotPolicyKind::Planner;
    std::uint64_t seed = 0;
    std::vector<CampaignLevel> levels;  // in the order first started
    std::vector<CampaignAttempt> attempts;
    std::vector<CampaignUpgrade> upgrades;
    bool finished = false;  // every level of the catalogue won
    std::string stuck;      // why it stopped before that (empty when it did not)
    int totalLevels = 0;    // levels in the catalogue
    int wins = 0;
    int losses = 0;
    long long coinsSpent = 0;  // on upgrades
    int energyWaits = 0;       // times it waited for a heart with none left
    int upgradeWaits = 0;      // times it came back later for running upgrades
    double waitedSeconds = 0;  // wall-clock time moved forward for hearts and upgrades
    long long frames = 0;      // ticks the game ran
    int finalCoins = 0;
    int finalHearts = 0;
    std::map<int, int> finalItemLevels;  // every item of every hotel at the end

    // The record of a level, or null when the campaign never started it.
    const CampaignLevel* Find(int hotel, int level) const;
};

// Boots a headless game on the manual clock in `options.dataDir`, seeded, and plays it from the
// splash screen through taps only: every level in catalogue order (hotel after hotel, going back
// through the hotel list for a hotel's levels past its requirement), each played by the bot
// (taking the free first second chance, as a player would), the result screens, the lobby's
// arrival and rewards, upgrades bought on the upgrade screen, the wall clock moved forward for
// their durations and for hearts when none is left. Stops after the last level, after
// `stopAfterWins`, or when stuck (a level lost too often, or the lobby making no progress: the
// reason is reported, never waited on for ever).
CampaignReport PlayCampaign(const CampaignOptions& options);

// The report as one JSON object (levels, attempts, upgrades and totals).
std::string CampaignReportJson(const CampaignReport& report);
// The report as lines of text for a console: a line per level, then the totals.
std::string CampaignReportText(const CampaignReport& report);

}  // namespace velmora
