#include "engine/nav/trigger_system.hpp"

#include <algorithm>
#include <functional>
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
    zones_.push_back({Ref<TriggerZone>(zone), {}, {}});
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
    // Dead bodies leave the list, and the zones' per-body flags with them, in step.
    size_t kept = 0;
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (!bodies_[i]) {
            continue;
        }
        for (Zone& z : zones_) {
            // A body past the zone's flags woke after its last tick: not inside yet. Its slot
            // must not keep the flag of the body that was there before the list closed up.
            if (kept < z.flags.size()) {
                z.flags[kept] = i < z.flags.size() ? z.flags[i] : 0;
            }
        }
        if (kept != i) {
            bodies_[kept] = bodies_[i];
        }
        ++kept;
    }
    bodies_.resize(kept);
    std::erase_if(zones_, [](const Zone& z) { return !z.zone; });
    for (Zone& z : zones_) {
        z.flags.resize(bodies_.size(), 0);  // bodies woken since: not inside yet
    }
    exits_.clear();
    enters_.clear();
    // An object with an agent and a body (or two bodies) counts once: through its first body
    // that is active and enabled. Bodies sorted by object, then by their order, find it without
    // searching a list per body; each counted body's place is read once a tick, not per zone.
    counted_.assign(bodies_.size(), 0);
    places_.resize(bodies_.size());
    byObject_.clear();
    for (size_t i = 0; i < bodies_.size(); ++i) {
        byObject_.push_back({&bodies_[i]->gameObject(), i});
    }
    std::sort(byObject_.begin(), byObject_.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? std::less<const GameObject*>()(a.first, b.first)
                                  : a.second < b.second;
    });
    for (size_t k = 0; k < byObject_.size();) {
        const GameObject* object = byObject_[k].first;
        bool found = false;
        for (; k < byObject_.size() && byObject_[k].first == object; ++k) {
            const size_t i = byObject_[k].second;
            const Component& body = *bodies_[i];
            if (!found && body.isActiveAndEnabled()) {
                found = true;
                counted_[i] = 1;
                places_[i] = body.transform().position().xy();
            }
        }
    }
    for (Zone& z : zones_) {
        std::erase_if(z.inside, [](const Ref<Component>& b) { return !b; });
        const TriggerZone& zone = *z.zone;
        const bool zoneLive = zone.isActiveAndEnabled();
        const TriggerZone::WorldToLocal toLocal =
            zoneLive ? zone.ToLocal() : TriggerZone::WorldToLocal{};
        for (size_t i = 0; i < bodies_.size(); ++i) {
            const bool now =
                zoneLive && counted_[i] && zone.ContainsLocal(toLocal.Apply(places_[i]));
            const bool was = z.flags[i] != 0;
            if (now == was) {
                continue;
            }
            const Ref<Component>& ref = bodies_[i];
            z.flags[i] = now ? 1 : 0;
            if (now) {
                z.inside.push_back(ref);
                enters_.push_back({z.zone, ref});
            } else {
                if (auto at = std::find(z.inside.begin(), z.inside.end(), ref);
                    at != z.inside.end()) {
                    z.inside.erase(at);
                }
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
