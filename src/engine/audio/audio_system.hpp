#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_clip_catalog.hpp"
#include "engine/engine_system.hpp"
#include "engine/time/time.hpp"

namespace engine {

class SilentAudioBackend;

// The engine's sound device: the clip catalogue and the current backend, silent until the window
// build installs a real one. Reach it as engine.system<AudioSystem>().
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    AudioBackend& backend() { return *backend_; }
    const AudioClipCatalog& catalog() const { return catalog_; }
    const Time& time() const { return time_; }
    // Replaces the backend. Voices of the old one stop; sources notice through generation().
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // Changes whenever the backend is replaced.
    std::uint64_t generation() const { return generation_; }
    // The recording backend when it is the current one, else null.
    SilentAudioBackend* silent();

private:
    const Time& time_;
    AudioClipCatalog catalog_;
    std::unique_ptr<AudioBackend> backend_;
    std::uint64_t generation_ = 1;
};

}  // namespace engine
