/*
 * Finds what lies under a screen point and delivers pointer events to it. The public pointer
 * methods first record the command and then act, while the Do... methods act without recording.
 * One gesture lives in press_: DoPress fills it, DoMove may turn it into a drag, and DoRelease
 * clears it and decides whether it was a click. TapNamed goes around that state and sends its
 * events straight to the object. Replayed commands enter through Execute at the start of a tick,
 * so they are recorded again like live ones.
 */
#include "engine/input/input_router.hpp"

#include "engine/engine.hpp"
#include "engine/input/input_recorder.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/draw_order.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/tap_target.hpp"
#include "engine/ui/world_view.hpp"

namespace engine {

namespace {

// The first object from `start` up its parents with a component implementing `Handler`.
template <class Handler>
GameObject* FindHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            // Handler interfaces are found by dynamic_cast from Component. A disabled handler does
            // not stop the search, so the event passes to the next ancestor that has an enabled
            // one.
            if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) {
                return o;
            }
        }
    }
    return nullptr;
}

// Calls `fn` on every enabled component of `object` implementing `Handler`, on a snapshot so that
// handlers may change the object.
template <class Handler, class Fn>
void Send(GameObject* object, Fn&& fn) {
    if (!object) {
        return;
    }
    // Holds Refs and not raw pointers, since one handler may destroy a component that is still
    // waiting for its turn.
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->components()) {
        if (dynamic_cast<Handler*>(c.get())) {
            targets.emplace_back(c.get());
        }
    }
    for (auto& ref : targets) {
        Component* c = ref.get();
        // Checked at delivery, so a component that an earlier handler disabled gets nothing.
        if (c && c->isActiveAndEnabled()) {
            fn(*dynamic_cast<Handler*>(c));
        }
    }
}

GameObject* FindActiveIn(GameObject& object, const std::string& name) {
    // An inactive object hides its whole subtree. As the search starts at scene roots, whatever it
    // finds is active through all its parents.
    if (!object.activeSelf()) {
        return nullptr;
    }
    // An object waiting to be destroyed is passed over, but its children are still searched.
    if (object.name() == name && !object.destroyRequested()) {
        return &object;
    }
    for (size_t i = 0; i < object.childCount(); ++i) {
        if (GameObject* found = FindActiveIn(object.child(i), name)) {
            return found;
        }
    }
    return nullptr;
}

// The first active object of that name (the active scene first), so that an inactive namesake
// (a hidden screen state, a template) does not hide the one the player sees.
GameObject* FindActive(Engine& engine, const std::string& name) {
    // A path is resolved by the scene manager. If the object it gives is inactive the result is
    // null, with no search for a namesake.
    if (name.find('/') != std::string::npos) {
        GameObject* object = engine.scenes().Find(name);
        return object && object->activeInHierarchy() ? object : nullptr;
    }
    std::vector<Scene*> scenes;
    if (Scene* active = engine.scenes().activeScene()) {
        scenes.push_back(active);
    }
    for (const auto& s : engine.scenes().Scenes()) {
        if (s && s.get() != engine.scenes().activeScene()) {
            scenes.push_back(s.get());
        }
    }
    // The persistent scene comes last, so on equal names an object in a loaded scene wins.
    scenes.push_back(&engine.scenes().persistentScene());
    for (Scene* scene : scenes) {
        for (size_t i = 0; i < scene->rootCount(); ++i) {
            if (GameObject* found = FindActiveIn(scene->root(i), name)) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace

InputRouter::InputRouter(Engine& engine) : engine_(engine) {
    // Input has the lowest order among the BeginFrame hooks, so replayed commands take effect
    // before scene loading, navigation and trigger zones of that tick.
    hook_ =
        engine_.AddFrameHook(FramePhase::BeginFrame, HookOrder::Input, [this] { ReplayFrame(); });
}

InputRouter::~InputRouter() {
    engine_.RemoveFrameHook(hook_);
}

Graphic* InputRouter::RaycastUi(Vec2 screenPoint) const {
    // Items come in drawing order, so walking them backwards meets the topmost first. A graphic
    // that fails a test lets the point through to those beneath it.
    const auto items = UiDrawOrder(engine_);
    // Cheap tests first: most graphics are not under the point.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->screenRect.Contains(screenPoint) ||
            (it->clipped && !it->clip.Contains(screenPoint))) {
            continue;
        }
        if (it->graphic->IsRaycastable()) {
            return it->graphic;
        }
    }
    return nullptr;
}

TapTarget* InputRouter::RaycastWorld(Vec2 screenPoint) const {
    // Hit rectangles are in world units, so the point is converted once before the search.
    const Vec2 world = engine_.system<WorldView>().ScreenToWorld(screenPoint);
    TapTarget* best = nullptr;
    float bestZ = 0;
    std::vector<TapTarget*> all;
    for (const auto& s : engine_.scenes().Scenes()) {
        if (!s) {
            continue;
        }
        for (size_t i = 0; i < s->rootCount(); ++i) {
            for (TapTarget* t : s->root(i).GetComponentsInChildren<TapTarget>()) {
                all.push_back(t);
            }
        }
    }
    // Added after the other scenes, so a persistent target wins a tie in z.
    Scene& persistent = engine_.scenes().persistentScene();
    for (size_t i = 0; i < persistent.rootCount(); ++i) {
        for (TapTarget* t : persistent.root(i).GetComponentsInChildren<TapTarget>()) {
            all.push_back(t);
        }
    }
    for (TapTarget* t : all) {
        if (!t->isActiveAndEnabled() || !t->interactable || !t->WorldHitRect().Contains(world)) {
            continue;
        }
        const float z = t->transform().position().z;
        // Nearest to the camera wins; among equals the later one (drawn on top).
        if (!best || z <= bestZ) {
            best = t;
            bestZ = z;
        }
    }
    return best;
}

void InputRouter::StartRecording() {
    // Starting again discards the previous recording; stopping keeps it readable through
    // recorded().
    recorded_.clear();
    recording_ = true;
    recordingStart_ = engine_.time().frameCount();
}

void InputRouter::Record(InputCommand command) {
    command.frame = engine_.time().frameCount();
    if (InputRecorder* recorder = engine_.FindSystem<InputRecorder>()) {
        // Passes a copy, as the command is moved into recorded_ below. The recorder stamps the
        // wall clock on its own copy only, so recorded_ entries do not carry it.
        recorder->Record(command);
    }
    if (recording_) {
        recorded_.push_back(std::move(command));
    }
}

// Goes through the public methods so that the command is recorded again. Only the two tap kinds
// report what they reached; the others return Nothing even when a handler took the event.
TapOutcome InputRouter::Execute(const InputCommand& command) {
    switch (command.kind) {
        case InputCommandKind::TapAt:
            return TapAt(command.position.x, command.position.y);
        case InputCommandKind::TapNamed:
            return TapNamed(command.name);
        case InputCommandKind::Press:
            Press(command.position);
            return TapOutcome::Nothing;
        case InputCommandKind::Move:
            Move(command.position);
            return TapOutcome::Nothing;
        case InputCommandKind::Release:
            Release(command.position);
            return TapOutcome::Nothing;
        case InputCommandKind::Scroll:
            Scroll(command.position, command.delta);
            return TapOutcome::Nothing;
        case InputCommandKind::Back:
        case InputCommandKind::Background:
        case InputCommandKind::Foreground:
        case InputCommandKind::SetClock:
        case InputCommandKind::Resize:
        case InputCommandKind::LoadScene:
        case InputCommandKind::Game:
            // Not pointer input: the InputRecorder applies these.
            return TapOutcome::Nothing;
    }
    return TapOutcome::Nothing;
}

TapOutcome InputRouter::TapAt(float x, float y) {
    // The 0 is a placeholder that Record replaces with the current tick.
    Record({0, InputCommandKind::TapAt, {x, y}, {}, {}});
    const Vec2 p{x, y};
    // Looked up before the press, because its handlers may close or move the very element that was
    // tapped.
    const bool ui = RaycastUi(p) != nullptr;
    DoPress(p);
    // Has to be read between press and release, since DoRelease clears press_.
    const bool world = press_.world && press_.worldTarget;
    DoRelease(p);
    return ui ? TapOutcome::Ui : world ? TapOutcome::World : TapOutcome::Nothing;
}

void InputRouter::Press(Vec2 position) {
    Record({0, InputCommandKind::Press, position, {}, {}});
    DoPress(position);
}

void InputRouter::Move(Vec2 position) {
    Record({0, InputCommandKind::Move, position, {}, {}});
    DoMove(position);
}

void InputRouter::Release(Vec2 position) {
    Record({0, InputCommandKind::Release, position, {}, {}});
    DoRelease(position);
}

void InputRouter::Scroll(Vec2 position, Vec2 delta) {
    Record({0, InputCommandKind::Scroll, position, delta, {}});
    // Scrolling reaches only UI: over bare world the command is recorded and nothing else happens.
    // It neither needs nor changes a held press.
    Graphic* hit = RaycastUi(position);
    if (!hit) {
        return;
    }
    PointerEvent event{position, position, delta, {}};
    Send<IScrollHandler>(FindHandler<IScrollHandler>(&hit->gameObject()),
                         [&](IScrollHandler& h) { h.OnScroll(event); });
}

void InputRouter::DoPress(Vec2 position) {
    // A second press without a release first ends the old one at its last known position, so its
    // handlers still get their release events.
    if (press_.down) {
        DoRelease(press_.lastPosition);
    }
    press_ = {};
    press_.down = true;
    press_.pressPosition = position;
    press_.lastPosition = position;
    // Listeners run before the raycast, so a change they make to the UI can affect what this press
    // hits.
    onPress.Invoke(position);
    Graphic* hit = RaycastUi(position);
    if (!hit) {
        // Set even when no target is under the point; worldTarget is then empty and the release
        // selects nothing.
        press_.world = true;
        press_.worldTarget = Ref<TapTarget>(RaycastWorld(position));
        return;
    }
    GameObject* object = &hit->gameObject();
    press_.hit = Ref<GameObject>(object);
    // Each role is resolved separately up the parents, so a button inside a scrolling list can
    // take the click while the list takes the drag.
    press_.clickTarget = Ref<GameObject>(FindHandler<IPointerClickHandler>(object));
    press_.dragTarget = Ref<GameObject>(FindHandler<IDragHandler>(object));
    GameObject* down = FindHandler<IPointerDownHandler>(object);
    // Without a pointer-down handler the click target stands in as the object named in the events.
    // OnPointerDown itself is then sent to nobody, because `down` is null.
    press_.downTarget = Ref<GameObject>(down ? down : press_.clickTarget.get());
    PointerEvent event{position, position, {}, press_.downTarget};
    Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(event); });
}

void InputRouter::DoMove(Vec2 position) {
    // Movement without a held press is ignored; there are no hover events.
    if (!press_.down) {
        return;
    }
    const Vec2 delta = position - press_.lastPosition;
    press_.lastPosition = position;
    PointerEvent event{position, press_.pressPosition, delta, press_.downTarget};
    // The threshold applies to the distance from the press point, not to one step. With a
    // threshold of 10 and a press at (100,100), moving to (106,100) gives 6 and no drag; moving on
    // to (106,108) gives exactly 10 and starts it, with a delta of (0,8). Without a drag target
    // the press can still click however far it moves.
    if (!press_.dragging && press_.dragTarget &&
        (position - press_.pressPosition).Length() >= dragThreshold) {
        press_.dragging = true;
        // A drag is not a tap: the press no longer ends in a click.
        press_.clickTarget.reset();
        GameObject* begin = FindHandler<IBeginDragHandler>(press_.hit.get());
        Send<IBeginDragHandler>(begin, [&](IBeginDragHandler& h) { h.OnBeginDrag(event); });
    }
    // Tested again, not joined to the block above: the move that starts a drag also sends its
    // first OnDrag, unless a begin handler ended the press.
    if (press_.dragging) {
        Send<IDragHandler>(press_.dragTarget.get(), [&](IDragHandler& h) { h.OnDrag(event); });
    }
}

void InputRouter::DoRelease(Vec2 position) {
    if (!press_.down) {
        return;
    }
    // The state is copied and cleared before any handler runs, so a handler that presses or
    // releases again does not meet a half-finished gesture.
    PressState state = press_;
    press_ = {};
    PointerEvent event{position, state.pressPosition, position - state.lastPosition,
                       state.downTarget};
    if (state.world) {
        if (TapTarget* target = state.worldTarget.get();
            target && RaycastWorld(position) == target) {
            target->Select();
        }
        return;
    }
    Send<IPointerUpHandler>(FindHandler<IPointerUpHandler>(state.hit.get()),
                            [&](IPointerUpHandler& h) { h.OnPointerUp(event); });
    if (GameObject* click = state.clickTarget.get()) {
        // Handlers are compared, not graphics: pressing a button's icon and releasing on its label
        // still clicks. The raycast follows OnPointerUp, so UI changes made there count. After a
        // drag clickTarget is empty and this is skipped.
        Graphic* now = RaycastUi(position);
        if (now && FindHandler<IPointerClickHandler>(&now->gameObject()) == click) {
            Send<IPointerClickHandler>(click,
                                       [&](IPointerClickHandler& h) { h.OnPointerClick(event); });
        }
    }
    if (state.dragging) {
        GameObject* end = FindHandler<IEndDragHandler>(state.hit.get());
        Send<IEndDragHandler>(end, [&](IEndDragHandler& h) { h.OnEndDrag(event); });
    }
    // A lifted touch leaves whatever it was over.
    Send<IPointerExitHandler>(FindHandler<IPointerExitHandler>(state.hit.get()),
                              [&](IPointerExitHandler& h) { h.OnPointerExit(event); });
}

TapOutcome InputRouter::TapNamed(const std::string& name) {
    Record({0, InputCommandKind::TapNamed, {}, {}, name});
    return DoTapNamed(name);
}

TapOutcome InputRouter::DoTapNamed(const std::string& name) {
    // Searches afresh on each call, so a replayed tap finds the object that bears the name at that
    // moment.
    GameObject* object = FindActive(engine_, name);
    if (!object) {
        return TapOutcome::NotFound;
    }
    if (RectTransform* rect = object->GetComponent<RectTransform>()) {
        // The events carry the centre, but no raycast is made there. press_ is untouched and
        // onPress is not raised, so a pointer held at the same time keeps its gesture.
        const Vec2 centre = rect->ScreenRect().center();
        PointerEvent event{centre, centre, {}, Ref<GameObject>(object)};
        GameObject* down = FindHandler<IPointerDownHandler>(object);
        Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(event); });
        Send<IPointerUpHandler>(FindHandler<IPointerUpHandler>(object),
                                [&](IPointerUpHandler& h) { h.OnPointerUp(event); });
        // The search goes up the parents, so naming a label inside a button clicks the button. The
        // outcome is Ui even if no handler is found.
        Send<IPointerClickHandler>(FindHandler<IPointerClickHandler>(object),
                                   [&](IPointerClickHandler& h) { h.OnPointerClick(event); });
        Send<IPointerExitHandler>(FindHandler<IPointerExitHandler>(object),
                                  [&](IPointerExitHandler& h) { h.OnPointerExit(event); });
        return TapOutcome::Ui;
    }
    if (TapTarget* target = object->GetComponent<TapTarget>()) {
        target->Select();
        return TapOutcome::World;
    }
    return TapOutcome::Nothing;
}

void InputRouter::Replay(std::vector<InputCommand> commands, std::int64_t recordedFrom) {
    replay_ = std::move(commands);
    replayNext_ = 0;
    // For a recording started at tick 100 and replayed at tick 40 the offset is -60, so a command
    // stamped 130 maps to 70 and runs in the first tick with a higher count, 71. Calling Replay
    // again replaces what was still waiting.
    replayOffset_ = engine_.time().frameCount() - recordedFrom;
}

void InputRouter::ReplayFrame() {
    if (replay_.empty()) {
        return;
    }
    const std::int64_t frame = engine_.time().frameCount();
    // This hook runs at the start of a tick, so the commands due are those taken after an
    // earlier tick.
    while (replayNext_ < replay_.size() && replay_[replayNext_].frame + replayOffset_ < frame) {
        Execute(replay_[replayNext_++]);
    }
    if (replayNext_ >= replay_.size()) {
        // Emptying the list is what makes isReplaying() false.
        replay_.clear();
        replayNext_ = 0;
    }
}

}  // namespace engine
