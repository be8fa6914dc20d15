/*
 * Runs the SDL_mixer backend with SDL's audio driver chosen through the environment, so the tests
 * need no sound card. Each test puts an AudioDriverScope on the stack before it opens anything,
 * because SDL reads the driver name when audio starts. Two tests go through InstallMixerAudio and
 * then look at the engine's AudioSystem; the other two open a backend directly, with the shipped
 * catalogue or a hand-made one. Failures are checked both by the voice returned and by the
 * captured log lines.
 */
#include <algorithm>
#include <cstdlib>
#include <string>

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "common/test_game.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/silent_audio_backend.hpp"
#include "engine/log/log.hpp"
#include "engine/sdl/mixer_audio_backend.hpp"

namespace velmora::testing {
namespace {

using engine::kNoVoice;
using engine::sdl::MixerAudioBackend;

// Chooses SDL's audio driver for one test and restores the previous choice afterwards.
class AudioDriverScope {
public:
    explicit AudioDriverScope(const char* driver) {
        // The old value is copied into a string before setenv runs, since setenv may invalidate
        // the pointer getenv returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            previous_ = old;
            had_ = true;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverScope() {
        if (had_) {
            setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::string previous_;
    // Tells a variable that was unset from one set to an empty string, so the destructor unsets it
    // in the first case.
    bool had_ = false;
};

int LinesContaining(const engine::ScopedLogCapture& log, const std::string& fragment) {
    // Counts lines, not matches: a line that holds the fragment twice still counts once.
    return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [&](auto& l) {
        return l.find(fragment) != std::string::npos;
    }));
}

class MixerAudioTest : public EngineTest {
protected:
    std::unique_ptr<MixerAudioBackend> Open(const engine::AudioClipCatalog& catalog) {
        std::string error;
        auto backend = MixerAudioBackend::Open(catalog, eng().paths().contentPath, error);
        // EXPECT, because an ASSERT cannot return from a function that yields a value. Callers
        // check the pointer themselves before using it.
        EXPECT_TRUE(backend) << error;
        return backend;
    }
    engine::AudioClipCatalog Shipped() { return eng().system<engine::AudioSystem>().catalog(); }
};

TEST_F(MixerAudioTest, WithoutASoundDeviceTheSilentBackendStaysAndTheLogSaysSoOnce) {
    AudioDriverScope noDevice("velmora_no_such_audio_driver");
    engine::ScopedLogCapture log;
    EXPECT_FALSE(engine::sdl::InstallMixerAudio(eng()));
    auto& audio = eng().system<engine::AudioSystem>();
    // Must be an ASSERT: the pointer is dereferenced at the end of the test.
    ASSERT_NE(audio.silent(), nullptr);
    EXPECT_EQ(LinesContaining(log, "no sound device"), 1);
    // The game goes on: sounds are recorded by the silent backend.
    EXPECT_NE(audio.backend().Play("coin", 1, false), kNoVoice);
    EXPECT_EQ(audio.silent()->PlayCount("coin"), 1);
}

TEST_F(MixerAudioTest, InstallsOnADeviceAndPlaysTheShippedClips) {
    AudioDriverScope dummy("dummy");
    ASSERT_TRUE(engine::sdl::InstallMixerAudio(eng()));
    auto& audio = eng().system<engine::AudioSystem>();
    EXPECT_EQ(audio.silent(), nullptr);
    const engine::AudioClipCatalog shipped = Shipped();
    ASSERT_GT(shipped.size(), 0u);
    engine::ScopedLogCapture log(engine::LogLevel::Error);
    // Each voice is stopped before the next clip starts, so the loop does not depend on how many
    // mixer channels there are.
    for (const auto& [name, clip] : shipped.clips()) {
        engine::VoiceId voice = audio.backend().Play(name, 0.5f, false);
        EXPECT_NE(voice, kNoVoice) << name;
        EXPECT_TRUE(audio.backend().IsPlaying(voice)) << name;
        audio.backend().Stop(voice);
        EXPECT_FALSE(audio.backend().IsPlaying(voice)) << name;
    }
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_EQ(audio.backend().Play("no_such_clip", 1, false), kNoVoice);
}

TEST_F(MixerAudioTest, MusicReplacesMusicAndVolumesReachTheMixer) {
    AudioDriverScope dummy("dummy");
    auto backend = Open(Shipped());
    ASSERT_TRUE(backend);
    // SDL_mixer has a single music stream, so starting the second track has to end the first
    // voice.
    engine::VoiceId lobby = backend->Play("music_lobby", 1, true);
    engine::VoiceId level = backend->Play("music_level", 1, true);
    EXPECT_FALSE(backend->IsPlaying(lobby));
    EXPECT_TRUE(backend->IsPlaying(level));

    engine::VoiceId click = backend->Play("button_click", 0.5f, true);
    ASSERT_NE(click, kNoVoice);
    // Passing -1 asks both mixer functions for the current value without changing it. Music has no
    // channel, so the click is what this measures.
    auto channelVolume = [] {
        int loudest = 0;
        for (int c = 0; c < Mix_AllocateChannels(-1); ++c) {
            if (Mix_Playing(c)) {
                loudest = std::max(loudest, Mix_Volume(c, -1));
            }
        }
        return loudest;
    };
    // MIX_MAX_VOLUME is 128, so 0.5 gives 64 here, and 0.25 gives the 32 expected below.
    EXPECT_EQ(channelVolume(), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    backend->SetVolume(click, 0.25f);
    backend->SetVolume(level, 0.0f);
    EXPECT_EQ(channelVolume(), 32);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
}

TEST_F(MixerAudioTest, AMissingSoundFileIsOneContentErrorNamingIt) {
    AudioDriverScope dummy("dummy");
    engine::AudioClipCatalog catalog;
    catalog.Add({"ghost", 1.0, "Audio/sfx/ghost_not_shipped.ogg", false});
    catalog.Add({"escape", 1.0, "../../etc/passwd", false});
    auto backend = Open(catalog);
    ASSERT_TRUE(backend);
    engine::ScopedLogCapture log(engine::LogLevel::Error);
    // Played twice on purpose: both calls fail, but the file may be named in the error log once.
    EXPECT_EQ(backend->Play("ghost", 1, false), kNoVoice);
    EXPECT_EQ(backend->Play("ghost", 1, false), kNoVoice);
    EXPECT_EQ(LinesContaining(log, "Audio/sfx/ghost_not_shipped.ogg"), 1);
    // A file outside the content folder is never opened.
    EXPECT_TRUE(backend->ResolveFile(*catalog.Find("escape")).empty());
    EXPECT_EQ(backend->Play("escape", 1, false), kNoVoice);
}

}  // namespace
}  // namespace velmora::testing
