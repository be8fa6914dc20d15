#pragma once

#include <filesystem>
#include <string>

namespace engine::sdl {

// What the machine says about sound before any audio library is asked: opening SDL's audio on a
// machine without a sound card makes ALSA print a screenful of its own errors, so the game looks
// first and stays silent with one line of its own.
struct SoundProbeInputs {
    std::string chosenDriver;          // SDL_AUDIODRIVER: the player's choice is always tried
    std::string pulseServer;           // PULSE_SERVER: a sound server named outright
    std::filesystem::path runtimeDir;  // XDG_RUNTIME_DIR: where PulseAudio and PipeWire listen
    std::filesystem::path cardList = "/proc/asound/cards";
    std::filesystem::path deviceDir = "/dev/snd";

    static SoundProbeInputs FromEnvironment();
};

struct SoundProbe {
    bool likely = true;  // worth opening the audio device
    std::string reason;  // why not, when !likely
};

// Linux: a device is likely when a driver was chosen, a sound server is reachable, the kernel lists
// a sound card or /dev/snd holds a playback device. Elsewhere: always likely.
SoundProbe ProbeSoundDevice(const SoundProbeInputs& inputs);

}  // namespace engine::sdl
