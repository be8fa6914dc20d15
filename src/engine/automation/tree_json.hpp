#pragma once

#include <string>

namespace engine {

class Engine;
class GameObject;

// The object tree as JSON for the headless driver and tests: every loaded scene (or one object's
// subtree) with names, active flags, positions, UI rectangles, texts, images, buttons and screen
// machine states.
class TreeJson {
public:
    // {"activeScene": ..., "scenes": [{"name", "loaded", "roots": [...]}, ...]}
    static std::string Scenes(Engine& engine);
    // The subtree of one object.
    static std::string Object(const GameObject& object);
};

}  // namespace engine
