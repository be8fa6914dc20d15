/*
 * Drives the loading screen: a bar whose mask width follows progress, and a fade that Start runs
 * in and FadeOut runs out. Both fades tween one alpha, from which SetAlpha derives the colours.
 */
#include "core/load_scene_controller.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/tween/tweens.hpp"

namespace velmora {

void LoadSceneController::Awake() {
    // The full size is taken before anything shrinks the bar.
    if (engine::RectTransform* m = mask.get()) {
        const engine::Vec2 size = m->size();
        originMaskWidth = size.x;
        originMaskHeight = size.y;
    }
    // Empty and transparent from the first frame it is drawn.
    UpdateLoadingBar(0);
    SetAlpha(0);
}

void LoadSceneController::Start() {
    Fade(0, 1, engine::Ease::InQuad);
}

void LoadSceneController::UpdateLoadingBar(float percent) {
    if (engine::RectTransform* m = mask.get()) {
        const engine::Vec2 size = m->size();
        // Adds the difference to sizeDelta because size() may include a stretch from the anchors.
        // From 400 units full and 100 now, 0.5 adds 100. The percent isn't clamped.
        m->sizeDelta.x += originMaskWidth * percent - size.x;
    }
}

void LoadSceneController::FadeOut() {
    // Starts from the current alpha, so leaving during the fade-in causes no jump.
    Fade(alpha_, 0, engine::Ease::OutQuad);
}

void LoadSceneController::Fade(float from, float to, engine::Ease ease) {
    auto& tweens = engine().system<engine::Tweens>();
    // Otherwise a running fade would keep writing the same alpha.
    tweens.KillTweensOf(*this);
    tweens.Number(*this, from, to, kFadeSeconds, [this](float a) { SetAlpha(a); })
        .SetEase(ease)
        .SetUnscaled();
}

// At alpha 0.25 the backdrop is at 0.5 and the content at 0; at 0.75 they are at 1 and 0.5.
void LoadSceneController::SetAlpha(float alpha) {
    alpha_ = alpha;
    if (engine::Image* b = background.get()) {
        b->color = engine::Color{1, 1, 1, std::min(1.0f, 2 * alpha)};
    }
    const engine::Color white{1, 1, 1, std::max(0.0f, 2 * alpha - 1)};
    for (auto& image : images) {
        if (engine::Image* i = image.get()) {
            i->color = white;
        }
    }
    if (engine::Text* t = loadingText.get()) {
        t->color = white;
    }
}

}  // namespace velmora
