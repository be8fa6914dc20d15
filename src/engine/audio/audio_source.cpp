/*
 * Drives one main voice and a list of one-shot voices on the current audio backend. The source
 * holds only voice ids plus the backend generation it last started sounds on. Volume changes,
 * stops and queries reach the backend through LiveBackend, which yields null once that generation
 * is out of date.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>

#include "engine/audio/audio_system.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {

AudioBackend* AudioSource::LiveBackend() const {
    // Nothing was ever started (possibly not even attached yet): there is no voice to reach.
    if (generation_ == 0) {
        return nullptr;
    }
    AudioSystem* audio = engine().FindSystem<AudioSystem>();
    // Voices started on a replaced backend are gone with it.
    return audio && audio->generation() == generation_ ? &audio->backend() : nullptr;
}

// The product is clamped, not the scale: volume 0.5 with scale 3 gives 1.5 and plays at 1, while
// scale 0.4 gives 0.2.
float AudioSource::EffectiveVolume(float scale) const {
    return mute_ ? 0.0f : std::clamp(volume_ * scale, 0.0f, 1.0f);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::ApplyVolume() {
    AudioBackend* backend = LiveBackend();
    if (!backend) {
        return;
    }
    if (voice_ != kNoVoice) {
        backend->SetVolume(voice_, EffectiveVolume());
    }
    // Each one-shot keeps its own scale, so a new source volume preserves their relative loudness.
    for (const OneShot& shot : oneShots_) {
        backend->SetVolume(shot.voice, EffectiveVolume(shot.scale));
    }
}

void AudioSource::PruneOneShots() {
    AudioBackend* backend = LiveBackend();
    std::erase_if(oneShots_, [backend](const OneShot& shot) {
        return !backend || !backend->IsPlaying(shot.voice);
    });
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warn("audio: cannot play \"", clip_, "\" on the inactive source of '",
                  gameObject().name(), "'");
        return;
    }
    AudioSystem& audio = engine().system<AudioSystem>();
    // The old voice must be stopped before generation_ is updated, since LiveBackend compares
    // against the old value.
    if (AudioBackend* backend = LiveBackend(); backend && voice_ != kNoVoice) {
        backend->Stop(voice_);
    }
    voice_ = kNoVoice;
    generation_ = audio.generation();
    PruneOneShots();
    // With no clip set, Play has still ended the previous main voice.
    if (clip_.empty()) {
        return;
    }
    voice_ = audio.backend().Play(clip_, EffectiveVolume(), loop_);
}

void AudioSource::Stop() {
    if (AudioBackend* backend = LiveBackend()) {
        if (voice_ != kNoVoice) {
            backend->Stop(voice_);
        }
        for (const OneShot& shot : oneShots_) {
            backend->Stop(shot.voice);
        }
    }
    // Ids are forgotten even without a live backend, so stale ones cannot linger.
    voice_ = kNoVoice;
    oneShots_.clear();
}

void AudioSource::PlayOneShot(const std::string& clip, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warn("audio: cannot play \"", clip, "\" on the inactive source of '",
                  gameObject().name(), "'");
        return;
    }
    AudioSystem& audio = engine().system<AudioSystem>();
    if (audio.generation() != generation_) {
        // The main voice belonged to a backend that is gone.
        voice_ = kNoVoice;
        // Old ids go before generation_ catches up; otherwise LiveBackend would let them address
        // voices of the new backend.
        oneShots_.clear();
        generation_ = audio.generation();
    }
    // Dropping finished one-shots here keeps the list from growing with every effect played.
    PruneOneShots();
    const VoiceId voice = audio.backend().Play(clip, EffectiveVolume(volumeScale), false);
    if (voice != kNoVoice) {
        oneShots_.push_back(OneShot{voice, volumeScale});
    }
}

bool AudioSource::isPlaying() const {
    if (voice_ == kNoVoice) {
        return false;
    }
    AudioBackend* backend = LiveBackend();
    return backend && backend->IsPlaying(voice_);
}

void AudioSource::CopySettingsFrom(const AudioSource& other) {
    clip_ = other.clip_;
    volume_ = other.volume_;
    loop_ = other.loop_;
    mute_ = other.mute_;
    // Voices already sounding take the new volume and mute; the copied clip and loop wait for the
    // next Play.
    ApplyVolume();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
