#pragma once

namespace engine {

// Points in the frame where engine systems (input, tweens, scene loading, rendering) hook in.
enum class FramePhase {
    BeginFrame,       // after posted tasks, before Update: input
    AfterUpdate,      // after every Update
    AfterRoutines,    // after the routine phase: tweens
    AfterLateUpdate,  // after every LateUpdate
    EndOfFrame,       // after end-of-frame routines, before deferred destruction
    Render,           // last; skipped when headless
};

// Order of hooks inside one phase: lower runs first, and hooks of the same order run in the
// order they were added. The slots name the tick's order explicitly, so it never depends on
// which system happened to be asked for first.
enum class HookOrder : int {
    Input = 100,         // BeginFrame: recorded and live input
    SceneLoading = 200,  // BeginFrame: load progress; EndOfFrame: unloads
    Navigation = 300,    // BeginFrame: agents move
    TriggerZones = 400,  // BeginFrame: zone enter/leave, after agents moved
    Default = 500,
    Tweens = 500,  // AfterRoutines
    Render = 500,
    StateHash = 900,  // EndOfFrame: recorded state hashes, after everything else of the tick
};

}  // namespace engine
