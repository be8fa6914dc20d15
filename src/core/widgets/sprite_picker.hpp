#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace velmora {

// Shows sprites[index] on the Image or SpriteRenderer of `object`; an index outside the list is
// logged and changes nothing. Returns whether a sprite was set.
bool ShowSpriteAt(engine::GameObject& object, const std::vector<std::string>& sprites, int index,
                  const char* who);

}  // namespace velmora
