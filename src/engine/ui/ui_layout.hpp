#pragma once

#include <string>

namespace engine {

class GameObject;
class SceneBuildContext;

// Builds object trees from a layout document, so that positions, sizes, colours and texts of
// screens live in content/Scenes/ rather than in code. A document is a JSON object
// {"roots": [node, ...]}; a node is
//   {"name": "Play", "active": true,
//    "position": [x, y, z], "scale": [x, y, z], "yaw": deg,            (world objects)
//    "canvas": {"sortOrder": 0, "match": 0.5},
//    "rect": {"anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y],
//             "size": [w, h], "position": [x, y]}  or  {"anchor": [x, y], ...} for equal anchors
//             or {"stretch": [left, top, right, bottom]},
//    "image": {"sprite": "id", "color": [r, g, b, a], "raycast": true, "preserveAspect": false,
//              "fill": {"method": "horizontal" | "vertical" | "radial", "origin": 0,
//                       "amount": 1}},
//    "text": {"text": "...", "size": 28, "color": [...], "align": "MiddleCenter",
//             "autoSize": [min, max], "font": "DejaVuSans"},
//    "button": true, "group": {"alpha": 1, "interactable": true, "blocksRaycasts": true},
//    "mask": true,
//    "sprite": {"sprite": "id", "color": [...], "sortingOrder": 0, "size": [w, h],
//               "flipX": false},
//    "tap": {"size": [w, h]},
//    "children": [node, ...]}
// Every key is optional. A malformed shipped layout is a content error and throws.
class UiLayout {
public:
    // Builds the roots of the document into the scene being built.
    static void BuildRoots(SceneBuildContext& context, const std::string& documentText);
    // Builds the roots of the document as children of `parent` (templates, pop-ups).
    static void BuildChildren(GameObject& parent, const std::string& documentText);
    // Builds the document's first root node into `root` itself (its components and children; the
    // name and active flag stay the caller's): the body of an object template.
    static void BuildInto(GameObject& root, const std::string& documentText);
};

}  // namespace engine
