#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/engine.hpp"
#include "level/level_layout.hpp"
#include "level/level_snapshot.hpp"

namespace engine {
class Engine;
class Random;
}  // namespace engine

namespace velmora {

class BotPolicy;

// How a bot's play of one level went.
struct BotPlayOutcome {
    bool ended = false;       // the level's outcome was decided
    std::optional<bool> won;  // the decided outcome
    int taps = 0;
    double playedSeconds = 0;           // game seconds of play
    std::optional<LevelSnapshot> last;  // the level as the bot last saw it
    std::string error;                  // why it stopped without an outcome
};

// What a bot does when play stops with a second-chance offer.
enum class SecondChances {
    Decline,   // every one: what is measured is the level's own difficulty
    TakeFree,  // the player's very first one, which is free (the pop-up's button); then decline
};

// Lets `bot` play the level running in `engine` until its outcome is decided, through taps at
// screen points only: it taps the target card's Play button when the card shows, answers a
// second-chance offer as `secondChances` says, and otherwise taps what the bot decides from the
// level's snapshot. Stops after
// `maxFrames` (a level that never ends is reported, never waited on for ever). `layout` is the
// hotel's floor plan, read from the shipped content when null.
BotPlayOutcome PlayRunningLevel(engine::Engine& engine, BotPolicy& bot, engine::Random& random,
                                const LevelLayout* layout, long long maxFrames,
                                SecondChances secondChances = SecondChances::Decline);

// The floor plan of the running level's hotel from the shipped content, or none.
std::optional<LevelLayout> RunningLevelLayout(engine::Engine& engine);

// The engine of one headless bot game: the manual clock, the data folder `dataDir`, the content
// of `contentDir` (the shipped content when empty) and the game seeded with `seed`.
engine::EngineOptions BotEngineOptions(const std::filesystem::path& dataDir,
                                       const std::filesystem::path& contentDir, std::uint64_t seed);

// The frame budget of a level: twice its time limit and half a minute.
long long LevelFrameBudget(int limitTimeSeconds);

}  // namespace velmora
