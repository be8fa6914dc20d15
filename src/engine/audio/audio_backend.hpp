#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/haptic_pattern.hpp"

namespace engine {

// A playing sound. Ids are never reused by one backend; 0 means "nothing is playing".
using VoiceId = std::uint64_t;
inline constexpr VoiceId kNoVoice = 0;

// The device side of sound and vibration. Clips are named ids ("coin", "music_lobby") resolved
// from the clip catalogue; volumes are linear, 0 (silent) to 1 (full).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts `clip` on a new voice. Returns kNoVoice when the clip is unknown or cannot play.
    virtual VoiceId Play(const std::string& clip, float volume, bool loop) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Stopping a finished or unknown voice does nothing.
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
    // A looping voice plays until stopped; any other until its clip has played through.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Length of `clip` in seconds; 0 when unknown.
    virtual double ClipLength(const std::string& clip) const = 0;
    // Triggers a vibration of the device (nothing on devices without one).
    virtual void Vibrate(HapticPattern pattern) = 0;
};

}  // namespace engine
