#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/engine_system.hpp"
#include "engine/math/vec.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

class GameObject;
class Graphic;
class CanvasGroup;

// The tween engine: advances every tween once a frame after the routines. A tween holds its
// target weakly and dies with it (no callback runs for a destroyed target). Reached as
// engine.system<Tweens>().
class Tweens : public EngineSystem {
public:
    explicit Tweens(Engine& engine);
    ~Tweens() override;

    // Moves the object's position: its RectTransform's anchored position for UI elements, its local
    // Transform position otherwise.
    Tween& MoveTo(GameObject& target, Vec3 to, double duration);
    Tween& ScaleTo(GameObject& target, Vec3 to, double duration);
    Tween& ColorTo(Graphic& target, Color to, double duration);
    // Alpha of a graphic's colour or a canvas group.
    Tween& FadeTo(Graphic& target, float to, double duration);
    Tween& FadeTo(CanvasGroup& target, float to, double duration);
    // A number from `from` to `to`, handed to `set` each frame; dies with `owner`.
    Tween& Number(Object& owner, float from, float to, double duration,
                  std::function<void(float)> set);

    // Kills every tween of that target (a GameObject, Graphic, CanvasGroup or number owner).
    int KillTweensOf(const Object& target);
    size_t activeCount() const;
    // The tween object as shared with the engine (to keep or check it after the call).
    TweenPtr Last() const { return last_; }

private:
    Tween& Add(const Object& target, std::function<void()> begin, std::function<void(float)> apply,
               double duration);
    void Advance();

    Engine& engine_;
    int hook_ = 0;
    std::vector<TweenPtr> tweens_;
    TweenPtr last_;
};

}  // namespace engine
