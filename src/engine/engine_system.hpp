#pragma once

namespace engine {

class Engine;

// Base of engine-wide systems created on demand (tween engine, input router, audio, ...). Each is
// constructed from the Engine (declared here, so that a system's header needs no more) and lives
// until the engine shuts down.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
};

}  // namespace engine
