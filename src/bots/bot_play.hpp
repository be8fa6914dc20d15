#pragma once

#include <optional>
#include <string>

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

// Lets `bot` play the level running in `engine` until its outcome is decided, through taps at
// screen points only: it taps the target card's Play button when the card shows, declines every
// second chance, and otherwise taps what the bot decides from the level's snapshot. Stops after
// `maxFrames` (a level that never ends is reported, never waited on for ever). `layout` is the
// hotel's floor plan, read from the shipped content when null.
BotPlayOutcome PlayRunningLevel(engine::Engine& engine, BotPolicy& bot, engine::Random& random,
                                const LevelLayout* layout, long long maxFrames);

// The floor plan of the running level's hotel from the shipped content, or none.
std::optional<LevelLayout> RunningLevelLayout(engine::Engine& engine);

// The frame budget of a level: twice its time limit and half a minute.
long long LevelFrameBudget(int limitTimeSeconds);

}  // namespace velmora
