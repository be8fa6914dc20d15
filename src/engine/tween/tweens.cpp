/*
 * Keeps the list of running tweens and moves them on once per frame from a hook placed after the
 * routines. Each public starter packs its animation into two closures, one that reads the start
 * value and one that writes a blended value, and passes them to Add. Advance then drives the
 * clock, delay, easing and completion the same way for all kinds. Killing only sets a flag; the
 * entry leaves the list at the end of the next Advance.
 */
#include "engine/tween/tweens.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

namespace {

Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

Tweens::Tweens(Engine& engine) : engine_(engine) {
    hook_ =
        engine_.AddFrameHook(FramePhase::AfterRoutines, HookOrder::Tweens, [this] { Advance(); });
}

Tweens::~Tweens() {
    // The hook captures this, so it must not outlive the object.
    engine_.RemoveFrameHook(hook_);
}

// The tween is listed before the caller's chained setters run, so delay and ease are set on the
// live object. The returned reference stays valid while the list, last_ or another TweenPtr holds
// the tween.
Tween& Tweens::Add(const Object& target, std::function<void()> begin,
                   std::function<void(float)> apply, double duration) {
    auto tween = std::make_shared<Tween>();
    ObjectHandle life = target.LifeToken();
    tween->alive_ = [life] { return !life.expired(); };
    tween->begin_ = std::move(begin);
    tween->apply_ = std::move(apply);
    tween->duration_ = std::max(0.0, duration);
    // Kept only as an identity for KillTweensOf to compare; whether the target lives is asked
    // through alive_.
    tween->target_ = &target;
    tweens_.push_back(tween);
    last_ = tween;
    return *tween;
}

Tween& Tweens::MoveTo(GameObject& target, Vec3 to, double duration) {
    // Both closures are separate copies, so the start value sits in shared storage: begin writes
    // it and apply reads it.
    auto from = std::make_shared<Vec3>();
    Ref<GameObject> ref(target);
    return Add(
        target,
        [ref, from] {
            if (const RectTransform* rect = ref->GetComponent<RectTransform>()) {
                *from = {rect->anchoredPosition.x, rect->anchoredPosition.y, 0};
            } else {
                *from = ref->transform().localPosition();
            }
        },
        [ref, from, to](float t) {
            const Vec3 p = Lerp(*from, to, t);
            if (RectTransform* rect = ref->GetComponent<RectTransform>()) {
                // The z of the target position is dropped for UI elements.
                rect->anchoredPosition = {p.x, p.y};
            } else {
                ref->transform().SetLocalPosition(p);
            }
        },
        duration);
}

Tween& Tweens::ScaleTo(GameObject& target, Vec3 to, double duration) {
    auto from = std::make_shared<Vec3>();
    Ref<GameObject> ref(target);
    return Add(
        target, [ref, from] { *from = ref->transform().localScale(); },
        [ref, from, to](float t) { ref->transform().SetLocalScale(Lerp(*from, to, t)); }, duration);
}

Tween& Tweens::ColorTo(Graphic& target, Color to, double duration) {
    auto from = std::make_shared<Color>();
    Ref<Graphic> ref(target);
    return Add(
        target, [ref, from] { *from = ref->color; },
        [ref, from, to](float t) { ref->color = Lerp(*from, to, t); }, duration);
}

Tween& Tweens::FadeTo(Graphic& target, float to, double duration) {
    auto from = std::make_shared<float>();
    Ref<Graphic> ref(target);
    // Only alpha is read and written, so red, green and blue can change freely during the fade.
    return Add(
        target, [ref, from] { *from = ref->color.a; },
        [ref, from, to](float t) { ref->color.a = *from + (to - *from) * t; }, duration);
}

Tween& Tweens::FadeTo(CanvasGroup& target, float to, double duration) {
    auto from = std::make_shared<float>();
    Ref<CanvasGroup> ref(target);
    return Add(
        target, [ref, from] { *from = ref->alpha; },
        [ref, from, to](float t) { ref->alpha = *from + (to - *from) * t; }, duration);
}

Tween& Tweens::Number(Object& owner, float from, float to, double duration,
                      std::function<void(float)> set) {
    // The start is given by the caller, so there is nothing to read when the delay has passed.
    return Add(
        owner, [] {}, [from, to, set = std::move(set)](float t) { set(from + (to - from) * t); },
        duration);
}

// Counts only tweens that were still playing. Called from a callback, it also stops tweens later
// in the current walk, because the copied list shares the same objects.
int Tweens::KillTweensOf(const Object& target) {
    int killed = 0;
    for (auto& t : tweens_) {
        if (t->target_ == &target && t->isPlaying()) {
            t->Kill();
            ++killed;
        }
    }
    return killed;
}

size_t Tweens::activeCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const TweenPtr& t) {
        return t->isPlaying() && t->alive_();
    }));
}

void Tweens::Advance() {
    const Time& time = engine_.time();
    // Callbacks may start new tweens: walk a copy and keep what is added meanwhile.
    const auto current = tweens_;
    // A tween added during this walk gets its first time step in the next Advance.
    for (const TweenPtr& t : current) {
        if (!t->isPlaying()) {
            continue;
        }
        if (!t->alive_()) {
            t->killed_ = true;
            continue;
        }
        // Time builds up during the delay too, and any excess counts: with a delay of 0.5 and an
        // elapsed time of 0.75, the tween is already 0.25 seconds in.
        t->elapsed_ += t->unscaled_ ? time.unscaledDeltaTime() : time.deltaTime();
        if (t->elapsed_ < t->delay_) {
            continue;
        }
        if (!t->started_) {
            t->started_ = true;
            t->begin_();
        }
        const double run = t->elapsed_ - t->delay_;
        // The small tolerance absorbs rounding in the summed steps. A zero duration is done at
        // once, so the division below never sees zero.
        const bool done = run >= t->duration_ - 1e-9;
        const float fraction = done ? 1.0f : static_cast<float>(run / t->duration_);
        t->apply_(Evaluate(t->ease_, fraction));
        // The apply function may have killed the tween or destroyed its target, so both are
        // checked again before the completion callback.
        if (done && !t->killed_) {
            t->completed_ = true;
            if (t->onComplete_ && t->alive_()) {
                t->onComplete_();
            }
        }
    }
    // Works on the live list, not the copy, so tweens started by callbacks survive.
    std::erase_if(tweens_, [](const TweenPtr& t) { return !t->isPlaying(); });
}

}  // namespace engine
