#pragma once

#include "engine/scene/component.hpp"

namespace engine {

// Clips the UI elements below it to its own rectangle (scroll viewports, progress bars).
// Renderer: set the clip rectangle to the intersection of the ScreenRect() of every RectMask above
// an element while drawing it. The pointer cannot hit the clipped-away part of an element either.
class RectMask : public Component {};

}  // namespace engine
