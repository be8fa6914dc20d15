#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/haptics.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/singleton.hpp"

namespace velmora {

// The one place that plays sounds and music and keeps the player's music, sound and vibration
// switches. Lives on a persistent object; the first instance wins.
//
// It plays through two sources on child objects: "MusicSource" and "SfxSource". A scene may create
// them (with the music volume it wants) before adding the controller; missing ones are created at
// registration.
class AudioController : public engine::Singleton<AudioController> {
public:
    static constexpr const char* kMusicKey = "music_audio";
    static constexpr const char* kSfxKey = "sfx_audio";
    static constexpr const char* kVibrationKey = "vibration_audio";
    // Length of the music fade in seconds of real time (pauses do not hold it).
    static constexpr double kMusicFadeSeconds = 1.0;

    AudioController();

    // Music on or off. Switching on starts the music and fades it up to originVol; switching off
    // fades it out and then stops it. A new switch takes over from wherever the last fade was.
    bool Music() const;
    void SetMusic(bool on);
    // Sound effects on or off; effects asked for while off are dropped.
    bool SFX() const;
    void SetSFX(bool on);
    bool Vibration() const;
    void SetVibration(bool on);

    // Plays `clip` once; with `isLoop`, loops it on a copy of the effect source for the whole clip
    // lengths that fit into `duration` seconds of game time (none when it is shorter than one).
    void PlaySfx(const std::string& clip, bool isLoop = false, float duration = 0);
    // Volume (0..1) of every looping effect now playing.
    void SetSfxVolume(float amount);
    // Puts `clip` on the music source; plays it unless music is off.
    void PlayMusic(const std::string& clip, bool isLoop);
    // The "warning" haptic, when vibration is on.
    void Vibrate();

    float originVol() const { return originVol_; }
    bool isSfxMute() const { return isSfxMute_; }
    bool isMusicMute() const { return isMusicMute_; }
    // Looping effects now alive.
    const std::vector<engine::Ref<engine::AudioSource>>& sfxList() const { return sfxList_; }
    engine::Ref<engine::AudioSource> sfxSource() const { return sfxSource_; }
    engine::Ref<engine::AudioSource> musicSource() const { return musicSource_; }

protected:
    void OnRegistered() override;

private:
    engine::AudioSource& SourceOnChild(const char* name);
    engine::Routine FadeMusic(float target, bool easeIn, bool stopAtEnd);
    engine::Routine EndLoop(engine::Ref<engine::AudioSource> loop, double seconds);

    float originVol_ = 1;  // music volume (0..1) at registration
    bool isSfxMute_ = false;
    bool isMusicMute_ = false;
    std::vector<engine::Ref<engine::AudioSource>> sfxList_;
    engine::Ref<engine::AudioSource> sfxSource_;
    engine::Ref<engine::AudioSource> musicSource_;
    engine::Haptics* vibrationManager_ = nullptr;  // an engine system: lives as long as the engine
    engine::RoutineId fade_ = 0;
};

}  // namespace velmora
