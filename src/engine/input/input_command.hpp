#pragma once

#include <cstdint>
#include <string>

#include "engine/math/vec.hpp"

namespace engine {

enum class InputCommandKind {
    TapAt,     // press and release at `position`
    TapNamed,  // tap the object called `name`
    Press,     // pointer down at `position`
    Move,      // pointer moved to `position` while held
    Release,   // pointer up at `position`
    Scroll,    // wheel scroll of `delta` pixels at `position`
};

// One player input as the game receives it, recorded with the frame it arrived in so that a session
// replays to the same result.
struct InputCommand {
    std::int64_t frame = 0;
    InputCommandKind kind = InputCommandKind::TapAt;
    Vec2 position;  // screen pixels
    Vec2 delta;
    std::string name;

    bool operator==(const InputCommand&) const = default;
};

}  // namespace engine
