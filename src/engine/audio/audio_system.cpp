/*
 * Owns the clip catalogue and the current sound backend, and raises a generation number at each
 * swap.
 */
#include "engine/audio/audio_system.hpp"

#include "engine/audio/silent_audio_backend.hpp"
#include "engine/engine.hpp"

namespace engine {

// The catalogue must be declared before backend_, because members initialise in declaration order
// and the backend is built from it.
AudioSystem::AudioSystem(Engine& engine)
    : time_(engine.time()),
      catalog_(AudioClipCatalog::Load(engine.assets())),
      backend_(std::make_unique<SilentAudioBackend>(engine.time(), catalog_)) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) {
        backend = std::make_unique<SilentAudioBackend>(time_, catalog_);
    }
    backend_->StopAll();
    backend_ = std::move(backend);
    ++generation_;
}

SilentAudioBackend* AudioSystem::silent() {
    return dynamic_cast<SilentAudioBackend*>(backend_.get());
}

}  // namespace engine
