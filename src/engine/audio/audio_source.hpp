#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// A sound emitter on a scene object: one main clip (Play/Stop, optionally looping) plus any number
// of overlapping one-shots. Volume and mute apply at once to what is playing. Everything stops when
// the source is disabled or destroyed.
class AudioSource : public Component {
public:
    const std::string& clip() const { return clip_; }
    void SetClip(std::string clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    // A muted source keeps playing, silently.
    void SetMute(bool mute);

    // (Re)starts the main clip. Ignored, with a warning, while the source is inactive.
    void Play();
    // Stops the main clip and every one-shot.
    void Stop();
    // Plays `clip` once over whatever is playing, at volume × `volumeScale`.
    void PlayOneShot(const std::string& clip, float volumeScale = 1);
    // Whether the main clip is playing (one-shots do not count).
    bool isPlaying() const;

    // Copies clip, volume, loop and mute from `other` (nothing that is playing).
    void CopySettingsFrom(const AudioSource& other);

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        VoiceId voice = kNoVoice;
        float scale = 1;
    };
    AudioBackend* LiveBackend() const;
    float EffectiveVolume(float scale = 1) const;
    void ApplyVolume();
    void PruneOneShots();

    std::string clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    VoiceId voice_ = kNoVoice;
    std::vector<OneShot> oneShots_;
    std::uint64_t generation_ = 0;  // backend generation the voices belong to
};

}  // namespace engine
