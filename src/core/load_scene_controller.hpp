#pragma once

#include <vector>

#include "engine/scene/game_object.hpp"
#include "engine/tween/ease.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace velmora {

// The loading screen's progress bar and fades. `mask` is the bar's clipping rectangle: its width
// follows the progress.
class LoadSceneController : public engine::Component {
public:
    static constexpr double kFadeSeconds = 0.5;

    engine::Ref<engine::RectTransform> mask;
    float originMaskWidth = 0;   // canvas units
    float originMaskHeight = 0;  // canvas units
    // The screen's backdrop: opaque over the first half of a fade, so that whatever is drawn on
    // it (images, loadingText) shows only over an opaque screen, never across the labels below.
    engine::Ref<engine::Image> background;
    std::vector<engine::Ref<engine::Image>> images;
    engine::Ref<engine::Text> loadingText;

    // The bar's width becomes originMaskWidth × percent.
    void UpdateLoadingBar(float percent);
    // Fades the screen from opaque to transparent in 0.5 s of real time.
    void FadeOut();
    // The alpha the fades last gave the screen.
    float screenAlpha() const { return alpha_; }

protected:
    void Awake() override;
    void Start() override;

private:
    void Fade(float from, float to, engine::Ease ease);
    void SetAlpha(float alpha);

    float alpha_ = 0;
};

}  // namespace velmora
