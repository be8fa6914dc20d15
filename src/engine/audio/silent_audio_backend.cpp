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
    const VoiceId id = nextVoice_++;
    Voice voice;
    voice.clip = clip;
    voice.volume = std::clamp(volume, 0.0f, 1.0f);
    voice.loop = loop;
    voice.startReal = time_.realMicros();
    voice.lengthMicros = SecondsToMicros(info->length);
    voices_.emplace(id, voice);
    plays_.push_back(PlayRecord{id, clip, voice.volume, loop, time_.frameCount()});
    return id;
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
    return it->second.loop || time_.realMicros() - it->second.startReal < it->second.lengthMicros;
}

double SilentAudioBackend::ClipLength(const std::string& clip) const {
    return catalog_.Length(clip);
}

void SilentAudioBackend::Vibrate(HapticPattern pattern) {
    vibrations_.push_back(VibrationRecord{pattern, time_.frameCount()});
}

int SilentAudioBackend::PlayCount(const std::string& clip) const {
    return static_cast<int>(std::count_if(plays_.begin(), plays_.end(),
                                          [&clip](const PlayRecord& p) { return p.clip == clip; }));
}

std::optional<float> SilentAudioBackend::VoiceVolume(VoiceId voice) const {
    if (!IsPlaying(voice)) {
        return std::nullopt;
    }
    return voices_.at(voice).volume;
}

std::size_t SilentAudioBackend::PlayingCount() const {
    return static_cast<std::size_t>(
        std::count_if(voices_.begin(), voices_.end(),
                      [this](const auto& entry) { return IsPlaying(entry.first); }));
}

void SilentAudioBackend::ClearRecords() {
    plays_.clear();
    vibrations_.clear();
}

}  // namespace engine
