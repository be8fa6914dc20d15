#pragma once

#include <memory>
#include <stdexcept>

namespace engine {

// Base of everything in the scene tree that others may refer to. The life token expires when the
// object is destroyed, which turns every Ref to it empty.
class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<void> LifeToken() const { return life_; }

protected:
    // Called at the moment of destruction, before the object's memory goes.
    void ExpireRefs() { life_.reset(); }

private:
    std::shared_ptr<char> life_;
};

// A non-owning reference that reads empty once its object is destroyed. Use it wherever an object
// may outlive what it points to; dereferencing an empty Ref throws instead of touching freed
// memory.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) {
            life_ = object->LifeToken();
        }
    }
    Ref(T& object) : Ref(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T& Deref() const {
        T* p = get();
        if (!p) {
            throw std::logic_error("dereferenced an empty or destroyed object reference");
        }
        return *p;
    }

    T* ptr_ = nullptr;
    std::weak_ptr<void> life_;
};

}  // namespace engine
