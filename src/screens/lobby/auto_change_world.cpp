/*
 * Moves the lobby to the current level's hotel and then removes its own object, so the pop-up
 * queue it waits in can go on.
 */
#include "screens/lobby/auto_change_world.hpp"

#include "data/level_data_controller.hpp"
#include "engine/engine.hpp"
#include "screens/lobby/lobby_state.hpp"

namespace velmora {

void AutoChangeWorld::Start() {
    started_ = true;
    const LevelDataController* levels = LevelDataController::Instance(engine());
    LobbyState* lobby = LobbyState::Find(engine());
    if (lobby && levels && levels->currentLevel) {
        lobby->ChangeWorldWithDelay(levels->currentLevel->chapter);
    }
    // Runs even when no move was asked for, so the object still goes away.
    StartRoutine(DestroyLater());
}

engine::Routine AutoChangeWorld::DestroyLater() {
    co_await engine::wait::RealSeconds(kLifeSeconds);
    engine().Destroy(&gameObject());
}

}  // namespace velmora
