/*
 * Checks audio sources, the clip catalogue, a change of backend and haptics by reading what the
 * silent backend recorded. A source plays its clip as a voice in the current backend, and its
 * volume and mute settings carry through to that voice. Voices end by real time, so Seconds moves
 * them on even when the game's time scale is 0.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/test_game.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/haptics.hpp"
#include "engine/audio/silent_audio_backend.hpp"
#include "engine/log/log.hpp"

namespace velmora::testing {
namespace {

class AudioTest : public EngineTest {
protected:
    engine::AudioSystem& audio() { return eng().system<engine::AudioSystem>(); }
    // Asks the audio system on each call, so it follows a change of backend, and throws instead of
    // handing a null pointer to the tests.
    engine::SilentAudioBackend& silent() {
        engine::SilentAudioBackend* backend = audio().silent();
        if (!backend) {
            throw std::logic_error("the silent backend is not installed");
        }
        return *backend;
    }
    engine::AudioSource& MakeSource(const std::string& clip, bool loop = false) {
        auto& source = scene().CreateRoot("Speaker").AddComponent<engine::AudioSource>();
        source.SetClip(clip);
        source.SetLoop(loop);
        return source;
    }
};

TEST_F(AudioTest, ShippedCatalogueListsTheGamesClips) {
    const engine::AudioClipCatalog& catalog = audio().catalog();
    for (const char* clip :
         {"button_click", "coin", "like", "checkin_bell", "door_open", "cooking_sizzle_loop",
          "pour", "phone_ring", "level_win", "level_lose", "music_lobby", "music_level"}) {
        SCOPED_TRACE(clip);
        const engine::AudioClipInfo* info = catalog.Find(clip);
        ASSERT_NE(info, nullptr);
        EXPECT_GT(info->length, 0);
        EXPECT_FALSE(info->file.empty());
    }
    EXPECT_TRUE(catalog.Find("music_lobby")->music);
    EXPECT_FALSE(catalog.Find("coin")->music);
}

TEST(AudioClipCatalogTest, MalformedDocumentsAreRefused) {
    // In turn: a root that is not an object, a missing length, a negative length, a name listed
    // twice, and broken JSON.
    for (const char* document :
         {R"([])", R"({"clips":[{"name":"coin"}]})", R"({"clips":[{"name":"coin","length":-1}]})",
          R"({"clips":[{"name":"a","length":1},{"name":"a","length":2}]})", "{not json"}) {
        EXPECT_THROW(engine::AudioClipCatalog::Parse(document), std::runtime_error) << document;
    }
    // A name and a length are enough for an entry. Asking for the length of an unknown clip gives
    // 0, not an error.
    const auto catalog =
        engine::AudioClipCatalog::Parse(R"({"clips":[{"name":"coin","length":0.5}]})");
    EXPECT_EQ(catalog.Length("coin"), 0.5);
    EXPECT_EQ(catalog.Length("missing"), 0);
}

TEST_F(AudioTest, ClipPlaysForItsLengthOfRealTime) {
    auto& source = MakeSource("coin");  // 0.45 s
    eng().time().SetTimeScale(0);       // sound does not pause with the game
    source.Play();
    ASSERT_EQ(silent().PlayCount("coin"), 1);
    EXPECT_EQ(silent().plays().back().frame, eng().time().frameCount());
    // 0.4 s falls short of the clip's 0.45 s, and 0.5 s in all is past it.
    Seconds(0.4);
    EXPECT_TRUE(source.isPlaying());
    Seconds(0.1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, LoopPlaysUntilStoppedAndVolumeAndMuteApplyAtOnce) {
    auto& source = MakeSource("cooking_sizzle_loop", /*loop=*/true);
    source.SetVolume(0.5f);
    source.Play();
    Seconds(10);
    ASSERT_TRUE(source.isPlaying());
    const engine::VoiceId voice = silent().plays().back().voice;
    // Read from the backend's voice and not from the source, so these checks show that a change
    // reaches a sound that is already playing.
    EXPECT_FLOAT_EQ(*silent().VoiceVolume(voice), 0.5f);
    // Mute brings the voice down to 0 without ending it, so the source still counts as playing.
    source.SetMute(true);
    EXPECT_FLOAT_EQ(*silent().VoiceVolume(voice), 0.0f);
    EXPECT_TRUE(source.isPlaying());
    source.SetMute(false);
    // Volume is capped at 1, so 2.0 arrives as 1.0.
    source.SetVolume(2.0f);
    EXPECT_FLOAT_EQ(*silent().VoiceVolume(voice), 1.0f);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(silent().PlayingCount(), 0u);
}

TEST_F(AudioTest, OneShotsOverlapAndStopWithTheSource) {
    auto& source = MakeSource("music_lobby", true);
    source.SetVolume(0.8f);
    source.Play();
    source.PlayOneShot("coin", 0.5f);
    source.PlayOneShot("coin");
    EXPECT_EQ(silent().PlayingCount(), 3u);
    // A one-shot's volume is multiplied by the source's: 0.8 * 0.5 = 0.4. Index 1 is the first
    // one-shot, because the loop was recorded at 0.
    EXPECT_FLOAT_EQ(silent().plays()[1].volume, 0.4f);
    EXPECT_TRUE(source.isPlaying());
    // Deactivating the object ends the loop and both one-shots, even though the one-shots were
    // never the source's own clip.
    source.gameObject().SetActive(false);
    EXPECT_EQ(silent().PlayingCount(), 0u);
}

TEST_F(AudioTest, InactiveSourceAndUnknownClipPlayNothing) {
    auto& source = MakeSource("coin");
    source.gameObject().SetActive(false);
    // The capture has to be in place before the first Play, because each of the two refused calls
    // leaves its own warning.
    engine::ScopedLogCapture log(engine::LogLevel::Warning);
    source.Play();
    source.gameObject().SetActive(true);
    source.SetClip("no_such_clip");
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(silent().plays().empty());
    EXPECT_TRUE(log.Contains("inactive source"));
    EXPECT_TRUE(log.Contains("unknown clip \"no_such_clip\""));
}

TEST_F(AudioTest, ReplacingTheBackendEndsOldVoices) {
    auto& source = MakeSource("music_level", true);
    source.Play();
    ASSERT_TRUE(source.isPlaying());
    // The new backend knows none of the old voices, so the source must stop reporting that it
    // plays, although nobody called Stop.
    audio().SetBackend(
        std::make_unique<engine::SilentAudioBackend>(eng().time(), audio().catalog()));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(silent().plays().empty());
    // The loop is not carried over; it takes a new Play, which is the only one the new backend has
    // counted.
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(silent().PlayCount("music_level"), 1);
}

TEST_F(AudioTest, HapticsAreRecordedWithTheirFrame) {
    // Moves off frame 0 first, so a frame number that was never filled in would not pass as
    // correct.
    Frames(3);
    eng().system<engine::Haptics>().Vibrate(engine::HapticPattern::Warning);
    ASSERT_EQ(silent().vibrations().size(), 1u);
    EXPECT_EQ(silent().vibrations()[0].pattern, engine::HapticPattern::Warning);
    EXPECT_EQ(silent().vibrations()[0].frame, eng().time().frameCount());
}

}  // namespace
}  // namespace velmora::testing
