/*
 * Start records the targets' resting scales and subscribes Play to the tap; Play then computes its
 * tweens from those records, so repeated taps cannot make a target creep larger or smaller.
 */
#include "core/widgets/tween_scale.hpp"

#include "engine/engine.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/tap_target.hpp"

namespace velmora {

void TweenScale::Start() {
    startScales_.clear();
    for (const auto& target : targets) {
        // A null target still takes a slot, which keeps both vectors aligned by index.
        startScales_.push_back(target ? target->transform().localScale() : engine::Vec3{1, 1, 1});
    }
    if (auto* tap = gameObject().GetComponent<engine::TapTarget>()) {
        tapped_ = tap->onSelect.AddListener([this] { Play(); });
    } else if (auto* button = gameObject().GetComponent<engine::Button>()) {
        tapped_ = button->onClick.AddListener([this] { Play(); });
    }
}

void TweenScale::Play() {
    auto& tweens = engine().system<engine::Tweens>();
    for (size_t i = 0; i < targets.size() && i < startScales_.size(); ++i) {
        engine::GameObject* target = targets[i].get();
        if (!target) {
            continue;
        }
        const engine::Vec3 s = startScales_[i];
        // Drops a bounce still running, which would otherwise compete with the new one over the
        // same scale.
        tweens.KillTweensOf(*target);
        tweens.ScaleTo(*target, s * 1.15f, 0.15).SetEase(engine::Ease::OutQuad);
        // The delays chain the steps: 0 to 0.15, 0.15 to 0.3, 0.3 to 0.4.
        tweens.ScaleTo(*target, s * 0.93f, 0.15).SetDelay(0.15).SetEase(engine::Ease::InOutQuad);
        tweens.ScaleTo(*target, s, 0.1).SetDelay(0.3).SetEase(engine::Ease::InQuad);
    }
}

}  // namespace velmora
