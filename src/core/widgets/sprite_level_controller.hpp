#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.hpp"

namespace velmora {

// Shows the sprite for the current upgrade level of item `id`: sprites[level − 1].
class SpriteLevelController : public engine::Component {
public:
    int id = 0;
    std::vector<std::string> sprites;

    void Refresh();

protected:
    void OnEnable() override { Refresh(); }
};

}  // namespace velmora
