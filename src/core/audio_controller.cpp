/*
 * Plays music through one long-lived source and effects through another, under switches that are
 * stored in the engine settings. Registration comes first: it finds or creates both sources, and
 * calls that play something return early while their source is missing. A music switch starts a
 * fade routine in place of the previous one. A looping effect gets a child object of its own,
 * which a second routine destroys when its time is up.
 */
#include "core/audio_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.hpp"
#include "engine/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"

namespace velmora {

AudioController::AudioController() {
    persistent_ = true;
}

// Reuses whatever the scene has prepared and adds only the missing part, be it the child or just
// its source, so volumes set beforehand survive.
engine::AudioSource& AudioController::SourceOnChild(const char* name) {
    engine::GameObject* child = gameObject().FindChild(name);
    if (!child) {
        child = &gameObject().CreateChild(name);
    }
    if (auto* source = child->GetComponent<engine::AudioSource>()) {
        return *source;
    }
    return child->AddComponent<engine::AudioSource>();
}

void AudioController::OnRegistered() {
    musicSource_ = SourceOnChild("MusicSource");
    sfxSource_ = SourceOnChild("SfxSource");
    vibrationManager_ = &engine().system<engine::Haptics>();
    // Read before a fade can change the volume, since later fade-ins climb back to this value.
    originVol_ = musicSource_->volume();
    isMusicMute_ = !Music();
    if (isMusicMute_) {
        musicSource_->Stop();
    }
    // PlaySfx tests this copy and not the setting, so the switch has to be changed through SetSFX.
    isSfxMute_ = !SFX();
}

bool AudioController::Music() const {
    // A key never written reads as 1, so music starts switched on.
    return engine().settings().GetInt(kMusicKey, 1) == 1;
}

void AudioController::SetMusic(bool on) {
    engine().settings().SetInt(kMusicKey, on ? 1 : 0);
    isMusicMute_ = !on;
    if (!musicSource_) {
        return;
    }
    // Two fades would both write the volume every frame, so the old one must end first.
    StopRoutine(fade_);
    if (on) {
        // A fade-out cut short leaves the source playing; it then carries on without a restart.
        if (!musicSource_->isPlaying()) {
            musicSource_->Play();
        }
        fade_ = StartRoutine(FadeMusic(originVol_, true, false));
    } else {
        fade_ = StartRoutine(FadeMusic(0, false, true));
    }
}

// Works out each frame's volume from the real time elapsed, slow at first when easing in and fast
// at first otherwise. Fading 0.8 to 0, half a second in: t = 0.5, eased = 0.75, volume = 0.2.
engine::Routine AudioController::FadeMusic(float target, bool easeIn, bool stopAtEnd) {
    const float from = musicSource_->volume();
    const engine::Micros start = time().realMicros();
    const auto length = engine::SecondsToMicros(kMusicFadeSeconds);
    for (;;) {
        co_await engine::wait::NextFrame();
        // The source can be destroyed while the routine is suspended, so it is tested after each
        // wait.
        if (!musicSource_) {
            co_return;
        }
        const double t = std::min(
            1.0, static_cast<double>(time().realMicros() - start) / static_cast<double>(length));
        const double eased = easeIn ? t * t : 1.0 - (1.0 - t) * (1.0 - t);
        musicSource_->SetVolume(static_cast<float>(from + (target - from) * eased));
        if (t >= 1.0) {
            break;
        }
    }
    musicSource_->SetVolume(target);
    if (stopAtEnd) {
        musicSource_->Stop();
    }
}

bool AudioController::SFX() const {
    return engine().settings().GetInt(kSfxKey, 1) == 1;
}

void AudioController::SetSFX(bool on) {
    engine().settings().SetInt(kSfxKey, on ? 1 : 0);
    isSfxMute_ = !on;
}

bool AudioController::Vibration() const {
    return engine().settings().GetInt(kVibrationKey, 1) == 1;
}

void AudioController::SetVibration(bool on) {
    engine().settings().SetInt(kVibrationKey, on ? 1 : 0);
}

void AudioController::PlaySfx(const std::string& clip, bool isLoop, float duration) {
    if (isSfxMute_ || !sfxSource_) {
        return;
    }
    if (!isLoop) {
        sfxSource_->PlayOneShot(clip);
        return;
    }
    const double length = engine().system<engine::AudioSystem>().backend().ClipLength(clip);
    // Also keeps the division below from having a zero divisor.
    if (length <= 0) {
        engine::Log::Warn("audio: cannot loop unknown clip \"", clip, "\"");
        return;
    }
    // Only whole loops are played, so the sound never stops mid-clip.
    const double loops = std::floor(static_cast<double>(duration) / length);
    // A 2 s clip asked for 5 s gives floor(2.5) = 2 loops, ending after 4 s. The negated test
    // turns away NaN too.
    if (!(loops >= 1)) {
        return;
    }
    engine::GameObject& holder = gameObject().CreateChild("SfxLoop " + clip);
    auto& loop = holder.AddComponent<engine::AudioSource>();
    loop.CopySettingsFrom(*sfxSource_);
    loop.SetClip(clip);
    loop.SetLoop(true);
    loop.Play();
    sfxList_.emplace_back(loop);
    StartRoutine(EndLoop(engine::Ref<engine::AudioSource>(loop), loops * length));
}

engine::Routine AudioController::EndLoop(engine::Ref<engine::AudioSource> loop, double seconds) {
    co_await engine::wait::Seconds(seconds);
    // The loop may already be gone by now; its entry is dropped either way, along with other dead
    // ones.
    std::erase_if(sfxList_,
                  [&loop](const engine::Ref<engine::AudioSource>& s) { return !s || s == loop; });
    if (loop) {
        loop->Stop();
        engine().Destroy(&loop->gameObject());
    }
}

// The shared effect source is left alone, and loops started later copy their settings from that
// one.
void AudioController::SetSfxVolume(float amount) {
    for (const auto& loop : sfxList_) {
        if (loop) {
            loop->SetVolume(amount);
        }
    }
}

void AudioController::PlayMusic(const std::string& clip, bool isLoop) {
    if (!musicSource_) {
        return;
    }
    // Set even while music is off, so that SetMusic(true) has the latest clip to play.
    musicSource_->SetClip(clip);
    musicSource_->SetLoop(isLoop);
    if (!isMusicMute_) {
        musicSource_->Play();
    }
}

void AudioController::Vibrate() {
    if (Vibration() && vibrationManager_) {
        vibrationManager_->Vibrate(engine::HapticPattern::Warning);
    }
}

}  // namespace velmora
