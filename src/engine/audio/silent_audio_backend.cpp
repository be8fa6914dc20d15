/*
 * Simulates playback by clock alone: a voice is a start time and a length, and whether it plays is
 * worked out when asked. Play looks the clip up, stores the voice and logs a record; the queries
 * read the same voice map. Records and voices are kept separately, so stopping a voice leaves its
 * play record.
 */
#include "engine/audio/silent_audio_backend.hpp"

#include <algorithm>

#include "engine/log/log.hpp"
#include "engine/time/time.hpp"

namespace engine {

SilentAudioBackend::SilentAudioBackend(const Time& time, AudioClipCatalog catalog)
    : time_(time), catalog_(std::move(catalog)) {}

VoiceId SilentAudioBackend::Play(const std::string& clip, float volume, bool loop) {
    const AudioClipInfo* info = catalog_.Find(clip);
    if (!info) {
        Log::Warn("audio: unknown clip \"", clip, "\"");
        return kNoVoice;
    }
    // Numbering starts at 1 and is never reset, so no voice receives kNoVoice.
    const VoiceId id = nextVoice_++;
    Voice voice;
    voice.clip = clip;
    voice.volume = std::clamp(volume, 0.0f, 1.0f);
    voice.loop = loop;
    voice.startReal = time_.realMicros();
    voice.lengthMicros = SecondsToMicros(info->length);
    // Finished voices are swept only once 1000 are held. Looping or unfinished ones survive, so
    // the map can still exceed the limit.
    if (voices_.size() >= kRecordLimit) {
        ForgetFinishedVoices();
    }
    voices_.emplace(id, voice);
    plays_.push_back(PlayRecord{id, clip, voice.volume, loop, time_.frameCount()});
    ++playCounts_[clip];
    // The 1001st play drops the oldest record and makes droppedPlays_ 1, while playCounts_ still
    // includes it.
    if (plays_.size() > kRecordLimit) {
        plays_.pop_front();
        ++droppedPlays_;
    }
    return id;
}

void SilentAudioBackend::ForgetFinishedVoices() {
    std::erase_if(voices_, [this](const auto& entry) { return !IsPlaying(entry.first); });
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) {
        it->second.volume = std::clamp(volume, 0.0f, 1.0f);
    }
}

void SilentAudioBackend::Stop(VoiceId voice) {
    voices_.erase(voice);
}

void SilentAudioBackend::StopAll() {
    voices_.clear();
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) {
        return false;
    }
    // A 2 second clip started at real time 10 s plays until just before 12 s; at exactly 12 s it
    // has finished.
    return it->second.loop || time_.realMicros() - it->second.startReal < it->second.lengthMicros;
}

double SilentAudioBackend::ClipLength(const std::string& clip) const {
    return catalog_.Length(clip);
}

void SilentAudioBackend::Vibrate(HapticPattern pattern) {
    vibrations_.push_back(VibrationRecord{pattern, time_.frameCount()});
    if (vibrations_.size() > kRecordLimit) {
        vibrations_.pop_front();
        ++droppedVibrations_;
    }
}

int SilentAudioBackend::PlayCount(const std::string& clip) const {
    const auto it = playCounts_.find(clip);
    return it == playCounts_.end() ? 0 : it->second;
}

std::optional<float> SilentAudioBackend::VoiceVolume(VoiceId voice) const {
    if (!IsPlaying(voice)) {
        return std::nullopt;
    }
    // at() cannot throw here, because IsPlaying returned true only after finding the id.
    return voices_.at(voice).volume;
}

std::size_t SilentAudioBackend::PlayingCount() const {
    return static_cast<std::size_t>(
        std::count_if(voices_.begin(), voices_.end(),
                      [this](const auto& entry) { return IsPlaying(entry.first); }));
}

// Clears the history only: voices keep playing and id numbering carries on.
void SilentAudioBackend::ClearRecords() {
    plays_.clear();
    vibrations_.clear();
    droppedPlays_ = 0;
    droppedVibrations_ = 0;
    playCounts_.clear();
}

}  // namespace engine
