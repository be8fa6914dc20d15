#pragma once

#include <cstdint>

namespace engine {
class Engine;
}

namespace engine::sdl {

// A digest of everything the next frame would draw (screen size, camera, every world sprite and
// UI graphic with its place, colours, fill and text): equal digests mean an identical picture.
std::uint64_t FrameSignature(Engine& engine);

}  // namespace engine::sdl
