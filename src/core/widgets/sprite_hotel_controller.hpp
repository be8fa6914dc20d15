#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.hpp"

namespace velmora {

// Shows the sprite of the hotel the lobby shows: sprites[hotel − 1]. The hotel is the current
// level's hotel unless `shownHotel` says otherwise (the lobby sets it when the player browses).
class SpriteHotelController : public engine::Component {
public:
    std::vector<std::string> sprites;
    int shownHotel = 0;  // 0: the current level's hotel

    void Refresh();

protected:
    void OnEnable() override { Refresh(); }
};

}  // namespace velmora
