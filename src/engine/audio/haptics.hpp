#pragma once

#include "engine/audio/haptic_pattern.hpp"
#include "engine/engine_system.hpp"

namespace engine {

// The device's vibration, played through the current audio backend (which records it when
// silent). Reach it as engine.system<Haptics>().
class Haptics : public EngineSystem {
public:
    explicit Haptics(Engine& engine) : engine_(engine) {}
    void Vibrate(HapticPattern pattern);

private:
    Engine& engine_;
};

}  // namespace engine
