#pragma once

#include "engine/math/vec.hpp"
#include "engine/scene/object.hpp"

namespace engine {

class GameObject;

// What a pointer handler is told: positions in screen pixels.
struct PointerEvent {
    Vec2 position;            // where the pointer is now
    Vec2 pressPosition;       // where it went down
    Vec2 delta;               // movement since the previous event of this press
    Ref<GameObject> pressed;  // the object that received the press, if any
};

// Pointer handlers: a component implements the interfaces of the events it wants. An event goes to
// the first object, from the hit object up its parents, that has a component implementing that
// event's interface, and to every such component on that object.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};
// Sent when the pointer leaves the object it entered (a lifted touch also leaves).
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEvent& event) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEvent& event) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEvent& event) = 0;
};
// A wheel or two-finger scroll; `delta` is the scroll amount in pixels.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEvent& event) = 0;
};

}  // namespace engine
