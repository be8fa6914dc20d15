#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_clip_catalog.hpp"
#include "engine/time/date_time.hpp"

namespace engine {

class Time;

// Plays nothing and remembers what it was asked: the backend of headless runs and tests. A voice
// counts as playing for its clip's length of real (unscaled) time, or until stopped when it loops.
// A long headless session plays for hours, so it keeps the last kRecordLimit play and vibration
// records and only counts the older ones; voices that have finished are forgotten.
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

    static constexpr std::size_t kRecordLimit = 1000;

    SilentAudioBackend(const Time& time, AudioClipCatalog catalog);

    VoiceId Play(const std::string& clip, float volume, bool loop) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceId voice) const override;
    double ClipLength(const std::string& clip) const override;
    void Vibrate(HapticPattern pattern) override;

    // The last kRecordLimit plays started, in order.
    const std::deque<PlayRecord>& plays() const { return plays_; }
    const std::deque<VibrationRecord>& vibrations() const { return vibrations_; }
    // Records dropped to keep within kRecordLimit since the last ClearRecords.
    std::size_t droppedPlays() const { return droppedPlays_; }
    std::size_t droppedVibrations() const { return droppedVibrations_; }
    // How many times `clip` was started since the last ClearRecords (dropped records included).
    int PlayCount(const std::string& clip) const;
    // The current volume of a playing voice.
    std::optional<float> VoiceVolume(VoiceId voice) const;
    // Voices playing now.
    std::size_t PlayingCount() const;
    // Voices remembered (playing, or finished and not yet forgotten).
    std::size_t heldVoices() const { return voices_.size(); }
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
    void ForgetFinishedVoices();

    std::deque<PlayRecord> plays_;
    std::deque<VibrationRecord> vibrations_;
    std::size_t droppedPlays_ = 0;
    std::size_t droppedVibrations_ = 0;
    std::map<std::string, int> playCounts_;
};

}  // namespace engine
