/*
 * Builds a badge with a text label once in Awake, then brings its visibility in line with the save
 * state in every LateUpdate. The reference kept in badge_ links the two steps, and both readers
 * test it for null first.
 */
#include "data/save_notice.hpp"

#include "data/data_controller.hpp"
#include "engine/engine.hpp"
#include "engine/localization/localization.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace velmora {

void SaveNotice::Awake() {
    engine::Canvas& canvas = gameObject().AddComponent<engine::Canvas>();
    canvas.sortOrder = kSortOrder;

    engine::GameObject& badge = gameObject().CreateChild("Badge", false);
    engine::Image& back = badge.AddComponent<engine::Image>();
    back.color = {0.12f, 0.1f, 0.1f, 0.85f};
    back.raycastTarget = false;  // a tap on the badge reaches whatever lies below it
    // The offset is half the size plus 16 on both axes: 380 / 2 + 16 = 206 and 44 / 2 + 16 = 38.
    // Change the size and the offset together.
    back.rectTransform().Place({1, 1}, {380, 44}, {-206, -38});

    engine::GameObject& label = badge.CreateChild("Label");
    engine::Text& text = label.AddComponent<engine::Text>();
    text.text = engine().system<engine::Localization>().Get(
        "save_failing", "Progress is not being saved. Retrying...");
    text.fontSize = 20;
    text.color = {1, 0.82f, 0.45f, 1};
    text.raycastTarget = false;
    text.rectTransform().Stretch(12, 4, 12, 4);
    badge_ = engine::Ref<engine::GameObject>(badge);
}

bool SaveNotice::shown() const {
    const engine::GameObject* badge = badge_.get();
    return badge && badge->activeInHierarchy();
}

void SaveNotice::LateUpdate() {
    engine::GameObject* badge = badge_.get();
    if (!badge) {
        return;
    }
    const DataController* data = DataController::Instance(engine());
    // Without a data controller nothing counts as failing, so the badge is hidden.
    const bool failing = data && data->isSaveFailing();
    // Compares the badge's own flag, not activeInHierarchy, so an inactive parent does not cause a
    // SetActive call each frame.
    if (badge->activeSelf() != failing) {
        badge->SetActive(failing);
    }
}

}  // namespace velmora
