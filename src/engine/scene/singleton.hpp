#pragma once

#include <cstddef>
#include <typeindex>

#include "engine/scene/component.hpp"
#include "engine/type_slot.hpp"

namespace engine {

class Engine;

namespace detail {
// The live registered instance of `type`, or null.
Component* FindSingleton(const Engine& engine, std::type_index type);
// The same, remembered under the type's TypeSlot `slot`.
Component* FindSingleton(const Engine& engine, std::size_t slot, std::type_index type);
// Registers `instance` as the one of `type`; a losing instance destroys its object. A persistent
// winner moves to the scene that is never unloaded. Returns whether it won.
bool RegisterSingleton(Component& instance, std::type_index type, bool persistent);
}  // namespace detail

// Base of per-type singleton components. The first instance to wake registers; later instances
// destroy their own object. OnRegistered is the registration hook where a controller loads its
// data.
template <class T>
class Singleton : public Component {
public:
    static T* Instance(const Engine& engine) {
        return static_cast<T*>(
            detail::FindSingleton(engine, TypeSlot<T>(), std::type_index(typeid(T))));
    }
    bool isRegistered() const { return registered_; }

protected:
    void Awake() override {
        if (!detail::RegisterSingleton(*this, std::type_index(typeid(T)), persistent_)) {
            return;
        }
        registered_ = true;
        OnRegistered();
    }
    virtual void OnRegistered() {}
    // Set in the constructor of singletons that live across scene loads.
    bool persistent_ = false;

private:
    bool registered_ = false;
};

}  // namespace engine
