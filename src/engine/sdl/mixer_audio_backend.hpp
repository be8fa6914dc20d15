#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_clip_catalog.hpp"
#include "engine/sdl/sdl_runtime.hpp"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {
class Engine;
}  // namespace engine

namespace engine::sdl {

// Sound through SDL_mixer: effects on mixing channels, one music stream. Clip files come from the
// clip catalogue. Whether music, effects and vibration are wanted at all is the game's decision
// (it stops asking, or fades the music down): the backend plays what it is asked to.
class MixerAudioBackend : public AudioBackend {
public:
    // Opens the sound device, or returns null (saying why in `error`) when there is none.
    static std::unique_ptr<MixerAudioBackend> Open(const AudioClipCatalog& catalog,
                                                   std::filesystem::path contentDir,
                                                   std::string& error);
    ~MixerAudioBackend() override;

    VoiceId Play(const std::string& clip, float volume, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override;
    double ClipLength(const std::string& clip) const override;
    void Vibrate(HapticPattern pattern) override;

    // Where a clip's sound is read from, or empty when it is missing. A catalogue entry naming an
    // Ogg file is also found as the WAV of the same name that tools/audio/generate_sounds.py
    // writes.
    std::filesystem::path ResolveFile(const AudioClipInfo& clip) const;

private:
    MixerAudioBackend(const AudioClipCatalog& catalog, std::filesystem::path contentDir);
    struct Voice {
        int channel = -1;  // -1: the music stream
        float volume = 1;
        bool music = false;
    };
    Mix_Chunk* Chunk(const AudioClipInfo& clip);
    Mix_Music* Music(const AudioClipInfo& clip);
    void Apply(const Voice& voice) const;
    void ReportMissing(const AudioClipInfo& clip);

    SdlRuntime runtime_;
    AudioClipCatalog catalog_;
    std::filesystem::path contentDir_;
    bool open_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_map<std::string, Mix_Music*> music_;
    std::unordered_set<std::string> reported_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<VoiceId> channelOwner_;  // the voice each mixing channel plays
    VoiceId musicVoice_ = kNoVoice;
    VoiceId nextVoice_ = 1;
};

// Puts the SDL_mixer backend into the engine's audio system; when no sound device exists the
// silent backend stays and the log says so once. Returns whether real sound is on.
bool InstallMixerAudio(Engine& engine);

}  // namespace engine::sdl
