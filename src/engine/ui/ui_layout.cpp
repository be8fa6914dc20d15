/*
 * Turns a JSON layout document into game objects with UI and world components. Each public entry
 * parses the whole text before it creates anything, then hands root nodes to BuildNode, which adds
 * the components the node's keys ask for and recurses into its children. The Read helpers convert
 * JSON arrays and return a given fallback when the array is absent or too short; the Apply helpers
 * fill one component, mostly using its present values as those fallbacks.
 */
#include "engine/ui/ui_layout.hpp"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/json/json_reader.hpp"
#include "engine/scene/scene_build_context.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/sprite_renderer.hpp"
#include "engine/ui/tap_target.hpp"
#include "engine/ui/text.hpp"

namespace engine {

namespace {

using nlohmann::json;

// Callers pass a null json for an absent key, which is not an array and so gives the fallback.
// Elements after the second are ignored, and a string among the first two makes get<float>()
// throw.
Vec2 ReadVec2(const json& j, Vec2 fallback) {
    if (!j.is_array() || j.size() < 2) {
        return fallback;
    }
    return {j[0].get<float>(), j[1].get<float>()};
}

Vec3 ReadVec3(const json& j, Vec3 fallback) {
    if (!j.is_array() || j.size() < 2) {
        return fallback;
    }
    // Only z may be left out: a scale of [2, 3] with the fallback {1, 1, 1} gives {2, 3, 1}.
    return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : fallback.z};
}

Color ReadColor(const json& j, Color fallback) {
    if (!j.is_array() || j.size() < 3) {
        return fallback;
    }
    // A missing alpha means opaque and is not taken from the fallback: [1, 0, 0] gives {1, 0, 0,
    // 1} whatever colour the component had.
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
            j.size() > 3 ? j[3].get<float>() : 1.0f};
}

TextAnchor ReadAnchor(const std::string& name) {
    static const std::pair<const char*, TextAnchor> kNames[] = {
        {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight},
    };
    for (const auto& [n, a] : kNames) {
        if (name == n) {
            return a;
        }
    }
    // Names match exactly, case included, so "middleCenter" ends here instead of being quietly
    // given some default alignment.
    throw std::invalid_argument("unknown text alignment '" + name + "' in a layout");
}

void ApplyRect(RectTransform& rect, const json& j) {
    // A stretched rectangle is described by these four numbers alone, so the remaining keys are
    // not read. at() throws when there are fewer than four.
    if (auto it = j.find("stretch"); it != j.end()) {
        const auto& s = *it;
        rect.Stretch(s.at(0).get<float>(), s.at(1).get<float>(), s.at(2).get<float>(),
                     s.at(3).get<float>());
        return;
    }
    // Place runs before the single fields are read. Each line below falls back to the field's
    // present value, so what Place has set survives unless a key names that field; a "pivot" given
    // beside "anchor" is therefore the one that stays.
    if (auto it = j.find("anchor"); it != j.end()) {
        rect.Place(ReadVec2(*it, {0.5f, 0.5f}), ReadVec2(j.value("size", json()), rect.sizeDelta),
                   ReadVec2(j.value("position", json()), {0, 0}));
    }
    rect.anchorMin = ReadVec2(j.value("anchorMin", json()), rect.anchorMin);
    rect.anchorMax = ReadVec2(j.value("anchorMax", json()), rect.anchorMax);
    rect.pivot = ReadVec2(j.value("pivot", json()), rect.pivot);
    rect.sizeDelta = ReadVec2(j.value("size", json()), rect.sizeDelta);
    rect.anchoredPosition = ReadVec2(j.value("position", json()), rect.anchoredPosition);
}

void ApplyImage(Image& image, const json& j) {
    image.sprite = j.value("sprite", image.sprite);
    image.color = ReadColor(j.value("color", json()), image.color);
    image.raycastTarget = j.value("raycast", image.raycastTarget);
    image.preserveAspect = j.value("preserveAspect", image.preserveAspect);
    if (auto it = j.find("fill"); it != j.end()) {
        image.type = ImageType::Filled;
        const std::string method = it->value("method", std::string("horizontal"));
        // A method other than "vertical" or "radial" is taken as horizontal without an error,
        // unlike an unknown alignment name.
        image.fillMethod = method == "vertical" ? FillMethod::Vertical
                           : method == "radial" ? FillMethod::Radial360
                                                : FillMethod::Horizontal;
        image.fillOrigin = it->value("origin", 0);
        image.SetFillAmount(it->value("amount", 1.0f));
    }
}

void ApplyText(Text& text, const json& j) {
    text.text = j.value("text", text.text);
    // Here "size" is a single number, the font size, whereas in a rect, sprite or tap node it is a
    // pair.
    text.fontSize = j.value("size", text.fontSize);
    text.color = ReadColor(j.value("color", json()), text.color);
    text.font = j.value("font", text.font);
    if (auto it = j.find("align"); it != j.end()) {
        text.alignment = ReadAnchor(it->get<std::string>());
    }
    // The presence of the range switches automatic sizing on: [10, 40] sets the smallest size to
    // 10 and the largest to 40.
    if (auto it = j.find("autoSize"); it != j.end()) {
        text.autoSize = true;
        text.autoSizeMin = it->at(0).get<float>();
        text.autoSizeMax = it->at(1).get<float>();
    }
}

// Components are added in the order of the checks below, whatever order the keys have in the
// document, and the node's own components exist before its first child is created.
void BuildNode(GameObject& object, const json& node) {
    if (auto it = node.find("position"); it != node.end()) {
        object.transform().SetLocalPosition(ReadVec3(*it, {}));
    }
    if (auto it = node.find("scale"); it != node.end()) {
        object.transform().SetLocalScale(ReadVec3(*it, {1, 1, 1}));
    }
    if (auto it = node.find("yaw"); it != node.end()) {
        object.transform().SetLocalYaw(it->get<float>());
    }
    if (auto it = node.find("canvas"); it != node.end()) {
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.sortOrder = it->value("sortOrder", 0);
        canvas.matchWidthOrHeight = it->value("match", canvas.matchWidthOrHeight);
        object.AddComponent<RectTransform>();
    }
    if (auto it = node.find("rect"); it != node.end()) {
        // A node with both "canvas" and "rect" has just been given a RectTransform above, so the
        // existing one is filled rather than a second one added.
        RectTransform* rect = object.GetComponent<RectTransform>();
        ApplyRect(rect ? *rect : object.AddComponent<RectTransform>(), *it);
    }
    if (auto it = node.find("group"); it != node.end()) {
        CanvasGroup& group = object.AddComponent<CanvasGroup>();
        group.alpha = it->value("alpha", 1.0f);
        group.interactable = it->value("interactable", true);
        group.blocksRaycasts = it->value("blocksRaycasts", true);
    }
    // For "mask" and "button" the boolean value decides, whereas "image", "text" or "tap" add
    // their component by being present, even as an empty object.
    if (node.value("mask", false)) {
        object.AddComponent<RectMask>();
    }
    if (auto it = node.find("image"); it != node.end()) {
        ApplyImage(object.AddComponent<Image>(), *it);
    }
    if (auto it = node.find("text"); it != node.end()) {
        ApplyText(object.AddComponent<Text>(), *it);
    }
    if (node.value("button", false)) {
        object.AddComponent<Button>();
    }
    if (auto it = node.find("sprite"); it != node.end()) {
        SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
        sprite.sprite = it->value("sprite", std::string());
        sprite.color = ReadColor(it->value("color", json()), sprite.color);
        sprite.sortingOrder = it->value("sortingOrder", 0);
        sprite.size = ReadVec2(it->value("size", json()), sprite.size);
        sprite.flipX = it->value("flipX", false);
        sprite.flipY = it->value("flipY", false);
    }
    if (auto it = node.find("tap"); it != node.end()) {
        TapTarget& tap = object.AddComponent<TapTarget>();
        // Without a size this stays {0, 0}, and TapTarget then uses the draw size of the object's
        // sprite.
        tap.hitSize = ReadVec2(it->value("size", json()), tap.hitSize);
    }
    for (const auto& child : node.value("children", json::array())) {
        GameObject& c =
            object.CreateChild(child.at("name").get<std::string>(), child.value("active", true));
        BuildNode(c, child);
    }
}

// Turns a failed parse into an exception carrying the reader's message, so the entries below go on
// only with a parsed document.
json Parse(const std::string& text) {
    json doc;
    std::string error;
    if (!engine::json::Parse(text, doc, error)) {
        throw std::runtime_error("layout document: " + error);
    }
    return doc;
}

}  // namespace

void UiLayout::BuildRoots(SceneBuildContext& context, const std::string& documentText) {
    const auto doc = Parse(documentText);
    // An absent "roots" key builds nothing, while a document that is not a JSON object makes
    // value() throw.
    for (const auto& node : doc.value("roots", nlohmann::json::array())) {
        GameObject& root =
            context.CreateRoot(node.at("name").get<std::string>(), node.value("active", true));
        BuildNode(root, node);
    }
}

void UiLayout::BuildChildren(GameObject& parent, const std::string& documentText) {
    const auto doc = Parse(documentText);
    for (const auto& node : doc.value("roots", nlohmann::json::array())) {
        // Built inactive so that the components wake only once the whole subtree exists.
        GameObject& child = parent.CreateChild(node.at("name").get<std::string>(), false);
        BuildNode(child, node);
        // The node's own flag is applied last, so a root marked "active": false stays inactive
        // after building.
        child.SetActive(node.value("active", true));
    }
}

void UiLayout::BuildInto(GameObject& root, const std::string& documentText) {
    const auto doc = Parse(documentText);
    const nlohmann::json roots = doc.value("roots", nlohmann::json::array());
    // front() must not be called on an empty array, so this entry throws where the other two build
    // nothing. Roots after the first are ignored.
    if (roots.empty()) {
        throw std::invalid_argument("a template layout without a root node");
    }
    BuildNode(root, roots.front());
}

}  // namespace engine
