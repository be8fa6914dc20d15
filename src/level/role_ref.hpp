#pragma once

#include <stdexcept>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

namespace velmora {

// A weak reference to a role interface (a station, a room, a guest) implemented by a scene
// component: reads empty once that component is destroyed, like engine::Ref, so a command that
// outlives its station or guest never touches freed memory.
template <class Role>
class RoleRef {
public:
    RoleRef() = default;
    // Throws std::invalid_argument when `role` is not implemented by a scene component, since
    // nothing could then tell when it goes.
    explicit RoleRef(Role& role) : role_(&role), owner_(dynamic_cast<engine::Component*>(&role)) {
        if (!owner_) {
            throw std::invalid_argument("a role must be implemented by a scene component");
        }
    }

    Role* get() const { return owner_ ? role_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    Role* operator->() const {
        Role* role = get();
        if (!role) {
            throw std::logic_error("used a role whose component is gone");
        }
        return role;
    }
    // The component behind the role, or empty once it is gone.
    engine::Component* owner() const { return owner_.get(); }

private:
    Role* role_ = nullptr;
    engine::Ref<engine::Component> owner_;
};

}  // namespace velmora
