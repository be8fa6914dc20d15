/*
 * Paces guest spawns in a coroutine that takes its pass by value, so the delays and callbacks live
 * in its frame across the waits.
 */
#include "level/spawn_pass.hpp"

#include <utility>

namespace velmora {

engine::Routine RunSpawnPass(SpawnPass pass) {
    for (std::size_t i = 0; i < pass.appearDelays.size(); ++i) {
        co_await engine::wait::Seconds(pass.appearDelays[i]);
        // An unset entranceFull counts as an entrance with room.
        while (pass.entranceFull && pass.entranceFull()) {
            co_await engine::wait::NextFrame();
        }
        if (pass.spawn) {
            pass.spawn(static_cast<int>(i));
        }
    }
}

}  // namespace velmora
