/*
 * Sets a sprite name on an object after a range check, preferring an Image over a SpriteRenderer
 * when both exist.
 */
#include "core/widgets/sprite_picker.hpp"

#include "engine/log/log.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/sprite_renderer.hpp"

namespace velmora {

bool ShowSpriteAt(engine::GameObject& object, const std::vector<std::string>& sprites, int index,
                  const char* who) {
    if (index < 0 || index >= static_cast<int>(sprites.size())) {
        // Logged counting from 1, as levels and hotels are: index 3 in a list of 3 reads "no
        // sprite 4 of 3".
        engine::Log::Warn(who, " on '", object.name(), "' has no sprite ", index + 1, " of ",
                          sprites.size());
        return false;
    }
    if (auto* image = object.GetComponent<engine::Image>()) {
        image->sprite = sprites[static_cast<size_t>(index)];
        return true;
    }
    if (auto* sprite = object.GetComponent<engine::SpriteRenderer>()) {
        sprite->sprite = sprites[static_cast<size_t>(index)];
        return true;
    }
    // Neither component is present; this case returns false without a warning.
    return false;
}

}  // namespace velmora
