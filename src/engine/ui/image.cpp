/*
 * Covers the parts of a UI picture that need more than a plain field: a clamped fill amount,
 * sizing from the sprite catalogue, and a state hash that puts the Graphic part first.
 */
#include "engine/ui/image.hpp"

#include <algorithm>

#include "engine/automation/state_hasher.hpp"
#include "engine/engine.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/sprite_catalog.hpp"

namespace engine {

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

bool Image::SetNativeSize() {
    const auto size = engine().system<SpriteCatalog>().NativeSize(sprite);
    if (!size) {
        return false;
    }
    RectTransform& rect = rectTransform();
    // The size must come out as the sprite's whatever the anchors are.
    const Vec2 current = rect.size();
    // The width is the anchor region plus sizeDelta, so adding the difference suits stretched
    // anchors too: region 200, sizeDelta -20 and a 64 wide sprite give -20 + (64 - 180) = -136,
    // and 200 - 136 = 64.
    rect.sizeDelta = rect.sizeDelta + (*size - current);
    return true;
}

void Image::HashState(StateHasher& hasher) const {
    Graphic::HashState(hasher);
    hasher.Text(sprite).Int(static_cast<int>(type)).Int(static_cast<int>(fillMethod));
    hasher.Int(fillOrigin).Bool(fillClockwise).Bool(preserveAspect).Real(fillAmount_);
}

}  // namespace engine
