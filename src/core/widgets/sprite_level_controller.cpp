/*
 * Shows an item's sprite by upgrade level; until the data is loaded, Refresh leaves the sprite
 * alone.
 */
#include "core/widgets/sprite_level_controller.hpp"

#include "core/widgets/sprite_picker.hpp"
#include "data/data_controller.hpp"

namespace velmora {

void SpriteLevelController::Refresh() {
    DataController* data = DataController::Instance(engine());
    if (!data || !data->isLoaded()) {
        return;
    }
    // Level 0 gives index −1, which ShowSpriteAt logs and rejects.
    ShowSpriteAt(gameObject(), sprites, data->GetItemLevel(id) - 1, "SpriteLevelController");
}

}  // namespace velmora
