#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/engine_system.hpp"
#include "engine/math/vec.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

namespace engine {

class Engine;
class GameObject;
class TriggerZone;

// Tests every body (an object with a NavAgent or a TriggerBody, at its world x, y; an object with
// both counts once) against every trigger zone once a tick, after the agents have moved, and tells
// the TriggerListener components of a body's object when it enters or leaves a zone.
//
// Order: all leave events of the tick first, then all enter events, each by zone then body in the
// order they woke, so a body stepping from one zone into a neighbouring one always leaves before
// it enters. A zone or body only counts while active and enabled: one deactivated or disabled
// while a body is inside raises the leave at the next tick (a listener hears a leave even when its
// own object has just been deactivated, so that it can let go of what it held; enters reach only
// active listeners). A zone destroyed with bodies inside raises their leaves as it goes, while it
// can still be read. A destroyed body has nobody left to tell: its stays end silently. Listeners
// may create, deactivate or destroy zones and bodies while events are delivered: the tick's events
// are decided before any is delivered, and everything is held by Ref.
// Reached as engine.system<TriggerSystem>().
class TriggerSystem : public EngineSystem {
public:
    explicit TriggerSystem(Engine& engine);
    ~TriggerSystem() override;

    // Called by zones and bodies when they wake.
    void AddZone(TriggerZone& zone);
    void AddBody(Component& body);
    // Called by a zone as it is destroyed: the bodies inside leave now.
    void ZoneDestroyed(TriggerZone& zone);

    // The zones `body` counts as inside, in zone order.
    std::vector<Ref<TriggerZone>> ZonesContaining(const Component& body) const;

private:
    struct Zone {
        Ref<TriggerZone> zone;
        std::vector<Ref<Component>> inside;  // bodies, in the order they entered
        std::vector<char> flags;             // per entry of bodies_: inside
    };
    struct Event {
        Ref<TriggerZone> zone;
        Ref<Component> body;
    };

    void Step();
    static void Deliver(const Event& event, bool enter);

    Engine& engine_;
    int hook_ = 0;
    std::vector<Zone> zones_;
    std::vector<Ref<Component>> bodies_;
    std::vector<Event> exits_;
    std::vector<Event> enters_;
    // Scratch of one tick, kept to spare allocations.
    std::vector<char> counted_;  // per body this tick: active, and its object's first such body
    std::vector<Vec2> places_;   // per counted body: world x, y this tick
    std::vector<std::pair<const GameObject*, size_t>> byObject_;  // (object, index in bodies_)
};

}  // namespace engine
