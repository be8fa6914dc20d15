#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_clip_catalog.hpp"
#include "engine/time/date_time.hpp"

namespace engine {

class Time;

// Plays nothing and remembers everything: the backend of headless runs and tests. A voice counts as
// playing for its clip's length of real (unscaled) time, or until stopped when it loops.
class SilentAudioBackend : public AudioBackend {
public:
    struct PlayRecord {
        VoiceId voice = kNoVoice;
        std::string clip;
        float volume = 1;
        bool loop = false;
        std::int64_t frame = 0;  // the engine frame in which it started
    };
    struct VibrationRecord {
        HapticPattern pattern = HapticPattern::Warning;
        std::int64_t frame = 0;
    };

    SilentAudioBackend(const Time& time, AudioClipCatalog catalog);

    VoiceId Play(const std::string& clip, float volume, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override;
    double ClipLength(const std::string& clip) const override;
    void Vibrate(HapticPattern pattern) override;

    // Everything started, in order.
    const std::vector<PlayRecord>& plays() const { return plays_; }
    const std::vector<VibrationRecord>& vibrations() const { return vibrations_; }
    // How many times `clip` was started.
    int PlayCount(const std::string& clip) const;
    // The current volume of a playing voice.
    std::optional<float> VoiceVolume(VoiceId voice) const;
    // Voices playing now.
    std::size_t PlayingCount() const;
    void ClearRecords();

private:
    struct Voice {
        std::string clip;
        float volume = 1;
        bool loop = false;
        Micros startReal = 0;
        Micros lengthMicros = 0;
    };

    const Time& time_;
    AudioClipCatalog catalog_;
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextVoice_ = 1;
    std::vector<PlayRecord> plays_;
    std::vector<VibrationRecord> vibrations_;
};

}  // namespace engine
