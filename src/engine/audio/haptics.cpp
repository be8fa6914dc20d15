/*
 * Forwards vibration requests to whichever audio backend is current at each call.
 */
#include "engine/audio/haptics.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/engine.hpp"

namespace engine {

void Haptics::Vibrate(HapticPattern pattern) {
    engine_.system<AudioSystem>().backend().Vibrate(pattern);
}

}  // namespace engine
