/*
 * Turns scenes and object trees into JSON text that tests and the headless driver can read. Both
 * entry points build on Node, which describes one object and calls itself for the children, so a
 * scene is the list of its root nodes. Keys that belong to a component appear when the object has
 * that component, so a reader must allow for missing ones. Everything is read at the moment of the
 * call and nothing in the scenes is changed.
 */
#include "engine/automation/tree_json.hpp"

#include <nlohmann/json.hpp>

#include "engine/engine.hpp"
#include "engine/screens/screen_machine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/world_text.hpp"

namespace engine {

namespace {

using nlohmann::ordered_json;

ordered_json Node(const GameObject& object) {
    ordered_json j;
    j["name"] = object.name();
    j["active"] = object.activeSelf();
    j["activeInHierarchy"] = object.activeInHierarchy();
    const Vec3 p = object.transform().position();
    // A braced list of plain numbers becomes a JSON array, here [x, y, z].
    j["position"] = {p.x, p.y, p.z};
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        const Rect r = rect->ScreenRect();
        j["rect"] = {r.x, r.y, r.width, r.height};
    }
    if (const Text* text = object.GetComponent<Text>()) {
        j["text"] = text->text;
    }
    if (const Image* image = object.GetComponent<Image>()) {
        // Image details are nested under "image", so they do not clash with the top-level "sprite"
        // and "fill" that a SpriteRenderer writes below.
        ordered_json img;
        img["sprite"] = image->sprite;
        img["color"] = {image->color.r, image->color.g, image->color.b, image->color.a};
        img["fill"] = image->fillAmount();
        img["material"] = image->material.name;
        j["image"] = img;
    }
    if (const SpriteRenderer* sprite = object.GetComponent<SpriteRenderer>()) {
        j["sprite"] = sprite->sprite;
        // A missing "fill" beside "sprite" means the sprite is at 1 or more; 0.25 would be written
        // out.
        if (sprite->fillAmount < 1) {
            j["fill"] = sprite->fillAmount;
        }
    }
    if (const WorldText* label = object.GetComponent<WorldText>()) {
        j["worldText"] = label->text;
    }
    if (const Button* button = object.GetComponent<Button>()) {
        // The doubled braces matter: a list holding one name and value pair becomes an object,
        // {"interactable": true}, rather than an array.
        j["button"] = {{"interactable", button->IsInteractableNow()}};
    }
    if (const Toggle* toggle = object.GetComponent<Toggle>()) {
        j["toggle"] = {{"isOn", toggle->isOn()}};
    }
    if (const ScreenMachine* machine = object.GetComponent<ScreenMachine>()) {
        j["state"] = machine->currentStateName();
    }
    // A leaf gets no "children" key at all, not an empty array.
    if (object.childCount() > 0) {
        ordered_json children = ordered_json::array();
        for (size_t i = 0; i < object.childCount(); ++i) {
            children.push_back(Node(object.child(i)));
        }
        j["children"] = std::move(children);
    }
    return j;
}

ordered_json SceneNode(const Scene& scene) {
    ordered_json j;
    j["name"] = scene.name();
    j["loaded"] = scene.isLoaded();
    ordered_json roots = ordered_json::array();
    for (size_t i = 0; i < scene.rootCount(); ++i) {
        roots.push_back(Node(scene.root(i)));
    }
    j["roots"] = std::move(roots);
    return j;
}

}  // namespace

std::string TreeJson::Scenes(Engine& engine) {
    ordered_json j;
    const Scene* active = engine.scenes().activeScene();
    j["activeScene"] = active ? active->name() : "";
    ordered_json scenes = ordered_json::array();
    // The persistent scene comes first in the list, whichever scene is active.
    scenes.push_back(SceneNode(engine.scenes().persistentScene()));
    for (const auto& s : engine.scenes().Scenes()) {
        if (s) {
            scenes.push_back(SceneNode(*s));
        }
    }
    j["scenes"] = std::move(scenes);
    return j.dump();
}

std::string TreeJson::Object(const GameObject& object) {
    // With its default settings dump() throws on a string that is not valid UTF-8, so names and
    // texts in the tree have to be UTF-8.
    return Node(object).dump();
}

}  // namespace engine
