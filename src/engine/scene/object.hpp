#pragma once

#include <cstddef>
#include <stdexcept>
#include <type_traits>

#include "engine/scene/object_table.hpp"

namespace engine {

// A weak handle on an object: reads expired once the object is destroyed. Cheap to copy and to
// ask (no shared count), for holders that only need to know whether the object is still there.
class ObjectHandle {
public:
    ObjectHandle() = default;
    explicit ObjectHandle(ObjectId id) : id_(id) {}
    bool expired() const { return !ObjectTable::Alive(id_); }
    ObjectId id() const { return id_; }

private:
    ObjectId id_;
};

// Base of everything in the scene tree that others may refer to. Each object holds a slot of the
// object table; giving the slot back (at destruction) turns every Ref to the object empty.
class Object {
public:
    Object() : id_(ObjectTable::Allocate()) {}
    virtual ~Object() { ObjectTable::Free(id_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId objectId() const { return id_; }
    ObjectHandle LifeToken() const { return ObjectHandle(id_); }

protected:
    // Called at the moment of destruction, before the object's memory goes.
    void ExpireRefs() { ObjectTable::Free(id_); }

private:
    ObjectId id_;
};

// A non-owning reference that reads empty once its object is destroyed: the object's address and
// its table id, checked on every read. Use it wherever an object may outlive what it points to;
// dereferencing an empty Ref throws instead of touching freed memory.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) {
            id_ = object->objectId();
        }
    }
    Ref(T& object) : Ref(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return (ptr_ && ObjectTable::Alive(id_)) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }
    void reset() {
        ptr_ = nullptr;
        id_ = {};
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
    ObjectId id_;
};

}  // namespace engine
