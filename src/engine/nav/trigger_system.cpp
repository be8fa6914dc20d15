#include "engine/nav/trigger_system.hpp"

#include <algorithm>
#include <utility>

#include "engine/engine.hpp"
#include "engine/nav/trigger_listener.hpp"
#include "engine/nav/trigger_zone.hpp"
#include "engine/scene/game_object.hpp"

namespace engine {

TriggerSystem::TriggerSystem(Engine& engine) : engine_(engine) {
    hook_ =
        engine_.AddFrameHook(FramePhase::BeginFrame, HookOrder::TriggerZones, [this] { Step(); });
}

TriggerSystem::~TriggerSystem() {
    engine_.RemoveFrameHook(hook_);
}

void TriggerSystem::AddZone(TriggerZone& zone) {
    zones_.push_back({Ref<TriggerZone>(zone), {}});
}

void TriggerSystem::AddBody(Component& body) {
    bodies_.push_back(Ref<Component>(body));
}

void TriggerSystem::ZoneDestroyed(TriggerZone& zone) {
    auto it = std::find_if(zones_.begin(), zones_.end(),
                           [&](const Zone& z) { return z.zone.get() == &zone; });
    if (it == zones_.end()) {
        return;
    }
    const std::vector<Ref<Component>> inside = std::move(it->inside);
    zones_.erase(it);
    std::vector<Event> leaving;
    for (const Ref<Component>& body : bodies_) {
        if (body && std::find(inside.begin(), inside.end(), body) != inside.end()) {
            leaving.push_back({Ref<TriggerZone>(zone), body});
        }
    }
    for (const Event& e : leaving) {
        Deliver(e, false);
    }
}

std::vector<Ref<TriggerZone>> TriggerSystem::ZonesContaining(const Component& body) const {
    std::vector<Ref<TriggerZone>> out;
    for (const Zone& z : zones_) {
        for (const Ref<Component>& b : z.inside) {
            if (b.get() == &body) {
                out.push_back(z.zone);
            }
        }
    }
    return out;
}

void TriggerSystem::Step() {
    std::erase_if(bodies_, [](const Ref<Component>& b) { return !b; });
    std::erase_if(zones_, [](const Zone& z) { return !z.zone; });
    exits_.clear();
    enters_.clear();
    // An object with an agent and a body (or two bodies) counts once: through its first body
    // that is active and enabled.
    counted_.assign(bodies_.size(), 0);
    seen_.clear();
    for (size_t i = 0; i < bodies_.size(); ++i) {
        const Component& body = *bodies_[i];
        const GameObject* object = &body.gameObject();
        if (body.isActiveAndEnabled() &&
            std::find(seen_.begin(), seen_.end(), object) == seen_.end()) {
            seen_.push_back(object);
            counted_[i] = 1;
        }
    }
    for (Zone& z : zones_) {
        std::erase_if(z.inside, [](const Ref<Component>& b) { return !b; });
        const TriggerZone& zone = *z.zone;
        const bool zoneLive = zone.isActiveAndEnabled();
        const TriggerZone::WorldToLocal toLocal =
            zoneLive ? zone.ToLocal() : TriggerZone::WorldToLocal{};
        for (size_t i = 0; i < bodies_.size(); ++i) {
            const Ref<Component>& ref = bodies_[i];
            const bool now = zoneLive && counted_[i] &&
                             zone.ContainsLocal(toLocal.Apply(ref->transform().position().xy()));
            auto at = std::find(z.inside.begin(), z.inside.end(), ref);
            const bool was = at != z.inside.end();
            if (now == was) {
                continue;
            }
            if (now) {
                z.inside.push_back(ref);
                enters_.push_back({z.zone, ref});
            } else {
                z.inside.erase(at);
                exits_.push_back({z.zone, ref});
            }
        }
    }
    // The tick's events are fixed now. Listeners may wake more zones or bodies (which only appends
    // to the lists above) or ask for destruction (which waits for the end of the frame).
    for (size_t i = 0; i < exits_.size(); ++i) {
        Deliver(exits_[i], false);
    }
    for (size_t i = 0; i < enters_.size(); ++i) {
        Deliver(enters_[i], true);
    }
}

void TriggerSystem::Deliver(const Event& event, bool enter) {
    Component* body = event.body.get();
    if (!body || !event.zone) {
        return;
    }
    std::vector<Ref<Component>> listeners;
    for (const auto& c : body->gameObject().components()) {
        if (dynamic_cast<TriggerListener*>(c.get())) {
            listeners.push_back(Ref<Component>(c.get()));
        }
    }
    for (const Ref<Component>& ref : listeners) {
        Component* c = ref.get();
        const TriggerZone* zone = event.zone.get();
        if (!c || !zone || c->destroyRequested()) {
            continue;
        }
        auto* listener = dynamic_cast<TriggerListener*>(c);
        if (enter) {
            if (c->isActiveAndEnabled()) {
                listener->OnTriggerEnter(*zone);
            }
        } else if (c->enabled()) {
            listener->OnTriggerExit(*zone);
        }
    }
}

}  // namespace engine
