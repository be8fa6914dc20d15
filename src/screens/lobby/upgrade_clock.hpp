#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class Engine;
}

namespace velmora {

// An upgrade the wall clock found finished and applied.
struct AppliedUpgrade {
    std::int32_t itemId = 0;
    std::int32_t level = 0;                 // the item's level after it
    std::vector<std::int32_t> raisedLinks;  // linked items raised with it, in order

    bool operator==(const AppliedUpgrade&) const = default;
};

// Upgrades run on the UTC wall clock, also while the game is closed: an item's upgrade started at
// its saved stamp and is done once the step's duration has passed since. These functions are the
// one rule for that, shared by the upgrade screen, the lobby's arrival and the level start.

// Real seconds the item's next step takes (upgradeDuration[level] minutes); 0 at its last level
// or for an unknown item.
double UpgradeDurationSeconds(engine::Engine& engine, int itemId);

// Seconds left of the item's running upgrade, recomputed from its stamp and the UTC clock now;
// 0 when none runs or it is already finished. A stamp in the future (the clock was moved back)
// counts as started now, so the upgrade never finishes early and never takes longer than its
// step.
double UpgradeSecondsLeft(engine::Engine& engine, int itemId);

// Whether an upgrade of the item is running or waiting to be applied (its stamp is set).
bool UpgradeRunning(engine::Engine& engine, int itemId);

// Finishes the item's running upgrade now, whatever its time left: level + 1 (clamped 1..5), the
// stamp cleared (which raises the item's setting for its station's upgrade effect), then each
// linked item of its layout raised by one until the first one already at its last level. Does not
// save. Returns what it applied; itemId 0 when no upgrade ran.
AppliedUpgrade CompleteUpgrade(engine::Engine& engine, int itemId);

// Applies every upgrade whose time has run out, saves once if any was, and returns them in save
// order. A stamp found in the future is clamped to now, logged and saved. Called when the player
// arrives in the lobby and before a level scene is built, so that a finished upgrade counts
// without the upgrade screen being opened.
std::vector<AppliedUpgrade> ApplyFinishedUpgrades(engine::Engine& engine);

}  // namespace velmora
