#pragma once

#include <string>
#include <vector>

#include "engine/engine_system.hpp"
#include "engine/event/signal.hpp"
#include "engine/input/input_command.hpp"
#include "engine/math/vec.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/pointer_event.hpp"

namespace engine {

class Graphic;
class TapTarget;

// What a tap reached.
enum class TapOutcome {
    Ui,        // a UI element took it
    World,     // a world TapTarget was selected
    Nothing,   // nothing under the point
    NotFound,  // TapNamed: no active object of that name
};

// Routes the pointer: a press, release or tap at a screen point goes to the topmost UI graphic hit
// (canvases by sort order, later elements over earlier ones), else to the nearest world object with
// a TapTarget under it. Every input is an InputCommand executed at once and, while recording,
// kept with its frame number; Replay feeds a recording back at the same frames.
// Reached as engine.system<InputRouter>().
class InputRouter : public EngineSystem {
public:
    explicit InputRouter(Engine& engine);
    ~InputRouter() override;

    TapOutcome TapAt(float x, float y);
    // Taps the active object called `name` (a path "a/b" works too): a UI element receives press,
    // release and click as if tapped at its centre, regardless of what covers it; a world object
    // with a TapTarget is selected.
    TapOutcome TapNamed(const std::string& name);
    void Press(Vec2 position);
    void Move(Vec2 position);
    void Release(Vec2 position);
    void Scroll(Vec2 position, Vec2 delta);
    TapOutcome Execute(const InputCommand& command);

    // The topmost raycastable UI graphic at a screen point, or null.
    Graphic* RaycastUi(Vec2 screenPoint) const;
    // The world TapTarget under a screen point, or null.
    TapTarget* RaycastWorld(Vec2 screenPoint) const;

    // Keeps this router's own commands with their ticks (a session's journal of every input is
    // the InputRecorder's, which the router also reports to).
    void StartRecording();
    void StopRecording() { recording_ = false; }
    bool isRecording() const { return recording_; }
    const std::vector<InputCommand>& recorded() const { return recorded_; }
    // The tick StartRecording was called at.
    std::int64_t recordingStart() const { return recordingStart_; }
    // Plays commands recorded from tick `recordedFrom` on, keeping their distance from it: a
    // command taken after tick T (between ticks T and T+1) runs at the start of the tick that
    // follows T + (now - recordedFrom), before anything else of that tick.
    void Replay(std::vector<InputCommand> commands, std::int64_t recordedFrom);
    bool isReplaying() const { return !replay_.empty(); }

    // Pixels a held pointer must move before a drag begins (and the click is cancelled).
    float dragThreshold = 10;
    // Raised on every press with its screen point, whatever it lands on (idle timers listen).
    Signal<Vec2> onPress;

private:
    void Record(InputCommand command);
    void DoPress(Vec2 position);
    void DoMove(Vec2 position);
    void DoRelease(Vec2 position);
    void ReplayFrame();
    TapOutcome DoTapNamed(const std::string& name);

    Engine& engine_;
    int hook_ = 0;
    bool recording_ = false;
    std::int64_t recordingStart_ = 0;
    std::vector<InputCommand> recorded_;
    std::vector<InputCommand> replay_;
    size_t replayNext_ = 0;
    std::int64_t replayOffset_ = 0;

    struct PressState {
        bool down = false;
        Vec2 pressPosition;
        Vec2 lastPosition;
        Ref<GameObject> hit;         // the object under the press
        Ref<GameObject> downTarget;  // where the press went
        Ref<GameObject> clickTarget;
        Ref<GameObject> dragTarget;
        bool dragging = false;
        bool world = false;  // the press landed on the world
        Ref<TapTarget> worldTarget;
    } press_;
};

}  // namespace engine
