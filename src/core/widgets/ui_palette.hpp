#pragma once

#include "engine/math/vec.hpp"

namespace velmora {

// The interface colours of the art direction (content/Art/art_direction.md, the palette of
// content/Art/sprites.json) that the screens' code sets on texts and images.
inline constexpr engine::Color kUiInk{0.231f, 0.165f, 0.125f, 1};  // dark text on paper and cream

}  // namespace velmora
