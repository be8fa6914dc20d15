/*
 * Checks how the audio controller turns three stored switches (music, effects, vibration) into
 * sound. Each test boots a controller in a test scene and reads the result from the controller and
 * its sources or from the silent backend, which records plays and vibrations. Switches stored
 * before Boot test what registration reads; later changes go through the setters, which also write
 * the settings. Timed behaviour is checked shortly before and shortly after its expected moment,
 * such as 0.9 s and 1.1 s for a fade.
 */
#include "core/audio_controller.hpp"

#include <gtest/gtest.h>

#include "common/test_game.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/silent_audio_backend.hpp"
#include "engine/scene/game_object.hpp"

namespace velmora::testing {
namespace {

// Below full volume, so that a fade ending at 1 instead of the scene's level would fail.
constexpr float kMusicVolume = 0.8f;

class AudioControllerTest : public EngineTest {
protected:
    // The controller as a scene sets it up: a music source at the scene's volume, then the
    // controller.
    AudioController& Boot() {
        // The source gets its volume before the controller is added, since registration takes
        // originVol from it.
        engine::GameObject& root = scene().CreateRoot("AudioController");
        root.CreateChild("MusicSource").AddComponent<engine::AudioSource>().SetVolume(kMusicVolume);
        return root.AddComponent<AudioController>();
    }
    engine::SilentAudioBackend& silent() { return *eng().system<engine::AudioSystem>().silent(); }
};

TEST_F(AudioControllerTest, RegistrationReadsTheSwitches) {
    eng().settings().SetInt("music_audio", 0);
    eng().settings().SetInt("sfx_audio", 0);
    AudioController& audio = Boot();
    ASSERT_TRUE(audio.isRegistered());
    EXPECT_FLOAT_EQ(audio.originVol(), kMusicVolume);
    EXPECT_TRUE(audio.isMusicMute());
    EXPECT_TRUE(audio.isSfxMute());
    EXPECT_TRUE(audio.Vibration());
    audio.PlayMusic("music_lobby", true);
    EXPECT_FALSE(audio.musicSource()->isPlaying());
    // Muted music still takes the clip; only the playing is held back.
    EXPECT_EQ(audio.musicSource()->clip(), "music_lobby");
}

TEST_F(AudioControllerTest, EffectsAskedForWhileMutedAreDropped) {
    AudioController& audio = Boot();
    audio.SetSFX(false);
    EXPECT_EQ(eng().settings().GetInt("sfx_audio", 1), 0);
    audio.PlaySfx("coin");
    audio.PlaySfx("cooking_sizzle_loop", true, 10);
    Frames(1);
    EXPECT_TRUE(silent().plays().empty());
    EXPECT_TRUE(audio.sfxList().empty());
    audio.SetSFX(true);
    audio.PlaySfx("coin");
    // Counted without stepping a frame: an effect reaches the backend within the call.
    EXPECT_EQ(silent().PlayCount("coin"), 1);
    EXPECT_EQ(silent().PlayCount("cooking_sizzle_loop"), 0);
}

TEST_F(AudioControllerTest, LoopingEffectLastsWholeClipLengths) {
    AudioController& audio = Boot();
    // The clip is 2 s long: 5 s hold two whole loops, 4 s of game time.
    audio.PlaySfx("cooking_sizzle_loop", true, 5);
    ASSERT_EQ(audio.sfxList().size(), 1u);
    engine::Ref<engine::AudioSource> loop = audio.sfxList().front();
    EXPECT_TRUE(loop->loop());
    audio.SetSfxVolume(0.3f);
    EXPECT_FLOAT_EQ(loop->volume(), 0.3f);
    Seconds(3.9);
    EXPECT_TRUE(loop && loop->isPlaying());
    EXPECT_EQ(audio.sfxList().size(), 1u);
    Seconds(0.2);
    EXPECT_TRUE(audio.sfxList().empty());
    // The source is destroyed once its loops are over, so the Ref reads as empty.
    EXPECT_FALSE(loop);
    EXPECT_EQ(silent().PlayingCount(), 0u);
    // Shorter than one clip: nothing to loop.
    audio.PlaySfx("cooking_sizzle_loop", true, 1.5f);
    // 1.5 s holds no whole 2 s clip, so nothing plays and the count stays at the 1 of the first
    // loop.
    EXPECT_TRUE(audio.sfxList().empty());
    EXPECT_EQ(silent().PlayCount("cooking_sizzle_loop"), 1);
}

TEST_F(AudioControllerTest, MusicOffThenOnWithinASecondEndsAtOriginVolume) {
    AudioController& audio = Boot();
    audio.PlayMusic("music_lobby", true);
    engine::Ref<engine::AudioSource> music = audio.musicSource();
    ASSERT_TRUE(music->isPlaying());
    audio.SetMusic(false);
    EXPECT_TRUE(audio.isMusicMute());
    eng().time().SetTimeScale(0);  // the fade runs in real time
    Seconds(0.5);
    EXPECT_GT(music->volume(), 0.0f);
    EXPECT_LT(music->volume(), kMusicVolume);
    audio.SetMusic(true);
    EXPECT_FALSE(audio.isMusicMute());
    // The way back up takes its full second though the fade-out was only partly done: still below
    // 0.8 after 0.9 s, there after 1.1 s.
    Seconds(0.9);
    EXPECT_LT(music->volume(), kMusicVolume);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(music->volume(), kMusicVolume);
    Seconds(2);  // the abandoned fade-out never stops it
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), kMusicVolume);
    // Still the first play: the music came back on before the fade-out ended, so the clip was
    // never restarted.
    EXPECT_EQ(silent().PlayCount("music_lobby"), 1);
}

TEST_F(AudioControllerTest, MusicOffFadesOutThenStops) {
    AudioController& audio = Boot();
    audio.PlayMusic("music_level", true);
    audio.SetMusic(false);
    EXPECT_EQ(eng().settings().GetInt("music_audio", 1), 0);
    Seconds(0.9);
    EXPECT_TRUE(audio.musicSource()->isPlaying());
    Seconds(0.2);
    EXPECT_FALSE(audio.musicSource()->isPlaying());
    EXPECT_FLOAT_EQ(audio.musicSource()->volume(), 0.0f);
}

TEST_F(AudioControllerTest, MusicFadesOutEasingOutAndBackInEasingIn) {
    AudioController& audio = Boot();
    audio.PlayMusic("music_lobby", true);
    engine::Ref<engine::AudioSource> music = audio.musicSource();
    // Halfway through, an ease-out has covered more than half the way down and an ease-in less
    // than half the way up: either way the volume is below the straight line's midpoint.
    audio.SetMusic(false);
    Seconds(0.5);
    EXPECT_GT(music->volume(), 0.0f);
    EXPECT_LT(music->volume(), kMusicVolume / 2);
    Seconds(0.6);
    ASSERT_FALSE(music->isPlaying());
    audio.SetMusic(true);
    // Playing resumes at the switch itself, with the volume still to rise.
    EXPECT_TRUE(music->isPlaying());
    Seconds(0.5);
    EXPECT_GT(music->volume(), 0.0f);
    EXPECT_LT(music->volume(), kMusicVolume / 2);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(music->volume(), kMusicVolume);
}

TEST_F(AudioControllerTest, VibrationFollowsItsSetting) {
    AudioController& audio = Boot();
    audio.Vibrate();
    ASSERT_EQ(silent().vibrations().size(), 1u);
    EXPECT_EQ(silent().vibrations()[0].pattern, engine::HapticPattern::Warning);
    audio.SetVibration(false);
    EXPECT_EQ(eng().settings().GetInt("vibration_audio", 1), 0);
    audio.Vibrate();
    // The list keeps the earlier vibration; staying at 1 means the second call was ignored.
    EXPECT_EQ(silent().vibrations().size(), 1u);
}

TEST_F(AudioControllerTest, FirstControllerWins) {
    AudioController& first = Boot();
    engine::GameObject& other = scene().CreateRoot("AudioController2");
    // The plain reference is dead once the duplicate is destroyed; the Ref can still be asked and
    // reads as empty.
    engine::Ref<engine::GameObject> otherRef(other);
    other.AddComponent<AudioController>();
    Frames(1);
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(AudioController::Instance(eng()), &first);
    // Boot put it in the test scene; the controller's object has since moved to the persistent
    // one.
    EXPECT_EQ(&first.gameObject().scene(), &eng().scenes().persistentScene());
}

}  // namespace
}  // namespace velmora::testing
