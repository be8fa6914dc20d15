#pragma once

namespace engine {

// Base of engine-wide systems created on demand (tween engine, input router, audio, ...). Each is
// constructed from the Engine and lives until the engine shuts down.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
};

}  // namespace engine
