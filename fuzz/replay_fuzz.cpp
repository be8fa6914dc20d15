// Replay files as someone may hand them over: any text is read or refused with an error, never a
// crash, and a replay that reads writes back to text that reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/input/replay_file.hpp"

namespace {

std::string Write(const engine::ReplayFile& replay) {
    std::string text = engine::ReplayHeaderLine(replay.header) + "\n";
    for (const auto& [name, bytes] : replay.files) {
        text += engine::ReplayFileLine(name, bytes) + "\n";
    }
    // Inputs and checkpoints go back in tick order, a checkpoint before the inputs of its tick,
    // as the recorder writes them.
    std::size_t input = 0;
    for (const auto& checkpoint : replay.checkpoints) {
        while (input < replay.inputs.size() && replay.inputs[input].frame < checkpoint.hash.tick) {
            text += engine::ReplayInputLine(replay.inputs[input++]) + "\n";
        }
        text += engine::ReplayHashLine(checkpoint) + "\n";
    }
    while (input < replay.inputs.size()) {
        text += engine::ReplayInputLine(replay.inputs[input++]) + "\n";
    }
    if (replay.end) {
        text += engine::ReplayHashLine(*replay.end, true) + "\n";
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::ReplayFile first;
    std::string error;
    if (!engine::ParseReplay(text, first, error)) {
        if (error.empty()) {
            std::abort();  // a refusal must say why
        }
        return 0;
    }
    const std::string written = Write(first);
    engine::ReplayFile second;
    if (!engine::ParseReplay(written, second, error) || Write(second) != written) {
        std::abort();
    }
    return 0;
}
