/*
 * Checks how the probe judges whether a machine can play sound, using made-up inputs in place of
 * the real system. Bare() describes a machine with no sign of sound; each case adds one sign and
 * must turn the answer to likely. A capture device alone must not.
 */
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "common/test_game.hpp"
#include "engine/sdl/sound_device_probe.hpp"

namespace velmora::testing {
namespace {

using engine::sdl::ProbeSoundDevice;
using engine::sdl::SoundProbeInputs;

class SoundDeviceProbeTest : public ::testing::Test {
protected:
    // A machine with nothing: no driver chosen, no server, no card, no device nodes.
    SoundProbeInputs Bare() {
        // All paths point into the temporary folder, so the sound setup of the machine running the
        // test has no influence.
        SoundProbeInputs in;
        in.runtimeDir = dir_.path() / "run";
        in.cardList = dir_.path() / "cards";
        in.deviceDir = dir_.path() / "snd";
        std::filesystem::create_directories(in.runtimeDir);
        std::filesystem::create_directories(in.deviceDir);
        // The list exists but names no card, so finding the file is not enough.
        std::ofstream(in.cardList) << "--- no soundcards ---\n";
        return in;
    }
    // Creates an empty plain file, parents included. The probe accepts it in place of a real
    // socket or device node.
    void Touch(const std::filesystem::path& path) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "";
    }
    TempDir dir_;
};

TEST_F(SoundDeviceProbeTest, OpensOnlyWhereSomethingCanPlay) {
#ifndef __linux__
    GTEST_SKIP() << "the probe looks only on Linux";
#endif
    const SoundProbeInputs bare = Bare();
    const auto none = ProbeSoundDevice(bare);
    EXPECT_FALSE(none.likely);
    EXPECT_FALSE(none.reason.empty());

    struct Case {
        const char* what;
        std::function<void(SoundProbeInputs&)> give;
    };
    const Case cases[] = {
        {"a chosen driver", [](SoundProbeInputs& in) { in.chosenDriver = "dummy"; }},
        {"a named server", [](SoundProbeInputs& in) { in.pulseServer = "tcp:host"; }},
        {"a PulseAudio socket",
         [this](SoundProbeInputs& in) { Touch(in.runtimeDir / "pulse" / "native"); }},
        {"a PipeWire socket",
         [this](SoundProbeInputs& in) { Touch(in.runtimeDir / "pipewire-0"); }},
        {"a listed card",
         [](SoundProbeInputs& in) {
             // Opening the stream truncates the file, so this card replaces the "no soundcards"
             // line.
             std::ofstream(in.cardList) << " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n";
         }},
        {"a playback device", [this](SoundProbeInputs& in) { Touch(in.deviceDir / "pcmC0D0p"); }},
    };
    for (const auto& c : cases) {
        // Wipes the previous case's files; otherwise an earlier socket could make a later case
        // pass.
        std::filesystem::remove_all(dir_.path());
        std::filesystem::create_directories(dir_.path());
        SoundProbeInputs in = Bare();
        c.give(in);
        EXPECT_TRUE(ProbeSoundDevice(in).likely) << c.what;
    }
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directories(dir_.path());
    SoundProbeInputs captureOnly = Bare();
    // ALSA device names end in "p" for playback and "c" for capture.
    Touch(captureOnly.deviceDir / "pcmC0D0c");
    EXPECT_FALSE(ProbeSoundDevice(captureOnly).likely) << "a microphone plays nothing";
}

}  // namespace
}  // namespace velmora::testing
