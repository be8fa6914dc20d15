/*
 * Judges from environment values and file lookups whether opening audio is worthwhile, without
 * calling an audio library. FromEnvironment gathers the variables, and ProbeSoundDevice goes
 * through the evidence, plain strings before the disk, stopping at the first sign of sound. A
 * lookup that fails counts as nothing found.
 */
#include "engine/sdl/sound_device_probe.hpp"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace engine::sdl {
namespace {

// getenv returns null for an unset variable, which a std::string cannot be built from; unset and
// empty become the same here.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool Exists(const std::filesystem::path& path) {
    // The error_code overload reports a failed lookup as false instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

// /proc/asound/cards lists one card a line pair, the first starting with its number; without a
// card it holds "--- no soundcards ---".
bool ListsACard(const std::filesystem::path& cards) {
    std::ifstream in(cards);
    std::string line;
    // A file that cannot be opened fails the first read, so the answer is false.
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(' ');
        if (first != std::string::npos && std::isdigit(static_cast<unsigned char>(line[first]))) {
            return true;
        }
    }
    return false;
}

bool HasPlaybackDevice(const std::filesystem::path& dir) {
    std::error_code ec;
    // ec is tested before the body, so a missing directory or a failed step ends the scan.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // ALSA names playback devices pcmC<card>D<device>p.
        if (name.rfind("pcm", 0) == 0 && !name.empty() && name.back() == 'p') {
            return true;
        }
    }
    return false;
}

}  // namespace

SoundProbeInputs SoundProbeInputs::FromEnvironment() {
    SoundProbeInputs inputs;
    inputs.chosenDriver = Env("SDL_AUDIODRIVER");
    inputs.pulseServer = Env("PULSE_SERVER");
    inputs.runtimeDir = Env("XDG_RUNTIME_DIR");
    return inputs;
}

SoundProbe ProbeSoundDevice([[maybe_unused]] const SoundProbeInputs& inputs) {
#ifdef __linux__
    if (!inputs.chosenDriver.empty() || !inputs.pulseServer.empty()) {
        // An empty SoundProbe means likely, by its default.
        return {};
    }
    if (!inputs.runtimeDir.empty() && (Exists(inputs.runtimeDir / "pulse" / "native") ||
                                       Exists(inputs.runtimeDir / "pipewire-0"))) {
        return {};
    }
    if (ListsACard(inputs.cardList) || HasPlaybackDevice(inputs.deviceDir)) {
        return {};
    }
    return {false, "no sound card and no sound server found"};
#else
    return {};
#endif
}

}  // namespace engine::sdl
