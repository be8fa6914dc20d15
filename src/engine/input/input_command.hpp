#pragma once

#include <cstdint>
#include <string>

#include "engine/math/vec.hpp"

namespace engine {

enum class InputCommandKind {
    TapAt,       // press and release at `position`
    TapNamed,    // tap the object called `name`
    Press,       // pointer down at `position`
    Move,        // pointer moved to `position` while held
    Release,     // pointer up at `position`
    Scroll,      // wheel scroll of `delta` pixels at `position`
    Back,        // the back key
    Background,  // the application went to the background
    Foreground,  // the application returned
    SetClock,    // the wall clock was set to `utcMicros`
    Resize,      // the screen became `width` x `height` pixels
    LoadScene,   // the driver asked for the scene called `name`
    Game,        // a command of the game's own, its text in `name` (InputRecorder carries it out)
};

// One player input as the game receives it, recorded with its tick (the number of ticks that had
// run when it arrived) so that a session replays to the same result.
struct InputCommand {
    std::int64_t frame = 0;
    InputCommandKind kind = InputCommandKind::TapAt;
    Vec2 position;  // screen pixels
    Vec2 delta;
    std::string name;
    std::int64_t utcMicros = 0;  // SetClock: microseconds since the Unix epoch
    int width = 0;               // Resize: pixels
    int height = 0;
    // The wall clock (UTC microseconds) when the input arrived: a session on the system clock
    // replays each input at the wall-clock moment it was taken.
    std::int64_t wallClockMicros = 0;

    bool operator==(const InputCommand&) const = default;
};

// The command's kind as written in replay files ("tap-at", "back", ...), and back.
const char* ToString(InputCommandKind kind);
bool InputCommandKindFromString(const std::string& text, InputCommandKind& out);

}  // namespace engine
