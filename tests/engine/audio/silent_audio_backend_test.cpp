/*
 * Checks that the silent audio backend does not grow without bound: it keeps at most kRecordLimit
 * play and vibration records, drops the oldest and counts what it dropped, and forgets voices that
 * have ended. Counts for each clip are kept apart from the records, so they stay right after
 * records are dropped.
 */
#include <gtest/gtest.h>

#include "common/test_game.hpp"
#include "engine/audio/silent_audio_backend.hpp"

namespace velmora::testing {
namespace {

using engine::SilentAudioBackend;

class SilentAudioBackendTest : public EngineTest {
protected:
    SilentAudioBackendTest() : backend_(eng().time(), Catalog()) {}
    static engine::AudioClipCatalog Catalog() {
        engine::AudioClipCatalog catalog;
        catalog.Add({"coin", 0.5, "Audio/sfx/coin.ogg", false});
        catalog.Add({"door", 0.5, "Audio/sfx/door.ogg", false});
        return catalog;
    }
    SilentAudioBackend backend_;
};

TEST_F(SilentAudioBackendTest, KeepsTheLastRecordsAndCountsTheRest) {
    const std::size_t limit = SilentAudioBackend::kRecordLimit;
    for (std::size_t i = 0; i < limit; ++i) {
        backend_.Play("coin", 1, false);
        backend_.Vibrate(engine::HapticPattern::Warning);
    }
    EXPECT_EQ(backend_.plays().size(), limit);
    EXPECT_EQ(backend_.droppedPlays(), 0u) << "nothing dropped at the limit itself";
    const engine::VoiceId last = backend_.Play("door", 1, false);
    for (std::size_t i = 0; i < limit + 5; ++i) {
        backend_.Play("coin", 1, false);
    }
    EXPECT_EQ(backend_.plays().size(), limit);
    // In all there were limit + 1 + (limit + 5) = 2 * limit + 6 plays, of which limit are kept and
    // limit + 6 dropped, the door's among them.
    EXPECT_EQ(backend_.droppedPlays(), limit + 6);
    EXPECT_EQ(backend_.plays().front().clip, "coin");
    EXPECT_EQ(backend_.PlayCount("coin"), static_cast<int>(2 * limit + 5));
    EXPECT_EQ(backend_.PlayCount("door"), 1) << "counted though its record is gone";
    // No time has passed since the door was started, so its voice is still playing; dropping a
    // record does not end the voice.
    EXPECT_TRUE(backend_.IsPlaying(last));
    backend_.Vibrate(engine::HapticPattern::Warning);
    EXPECT_EQ(backend_.vibrations().size(), limit);
    EXPECT_EQ(backend_.droppedVibrations(), 1u);
    backend_.ClearRecords();
    EXPECT_EQ(backend_.PlayCount("coin"), 0);
    EXPECT_EQ(backend_.droppedPlays(), 0u);
}

TEST_F(SilentAudioBackendTest, FinishedVoicesAreForgottenLoopsStay) {
    const engine::VoiceId loop = backend_.Play("coin", 1, true);
    for (std::size_t i = 0; i < 3 * SilentAudioBackend::kRecordLimit; ++i) {
        backend_.Play("door", 1, false);
        if (i % 100 == 99) {
            Seconds(0.6);  // every clip started so far has ended
        }
    }
    EXPECT_TRUE(backend_.IsPlaying(loop));
    // Just the loop may be left, which needs the number of rounds to be a multiple of 100;
    // otherwise the last doors would still be playing.
    EXPECT_EQ(backend_.PlayingCount(), 1u);
    EXPECT_LE(backend_.heldVoices(), SilentAudioBackend::kRecordLimit);
}

}  // namespace
}  // namespace velmora::testing
