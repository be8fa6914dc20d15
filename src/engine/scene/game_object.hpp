#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

class Engine;
class Scene;

// A node of the scene tree: name, tag, active flag, transform, components and owned children.
// Children and components are owned; everything else refers to objects through Ref.
class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date as activation and parents change: this object and every ancestor are
    // active, and the object is not destroyed.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating runs Awake/OnEnable of the components that become active; deactivating runs
    // OnDisable and stops their (non-asynchronous) routines.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const;
    bool destroyRequested() const { return destroyRequested_; }

    size_t childCount() const { return children_.size(); }
    GameObject& child(size_t index) const { return *children_.at(index); }
    // A copy of the child list, safe to walk while the tree changes.
    std::vector<Ref<GameObject>> Children() const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);

    // Creates an active child (inactive when `active` is false).
    GameObject& CreateChild(std::string name, bool active = true);
    // Moves this object under `newParent` (nullptr: a root of its scene). Keeps the world position
    // when `keepWorld` is true.
    void SetParent(GameObject* newParent, bool keepWorld = true);

    // Finds a descendant by name (depth first, including inactive ones); "a/b" walks a path.
    GameObject* FindChild(std::string_view nameOrPath) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        // The empty Update and LateUpdate of Component are the only ones whose member pointer,
        // named through T, has Component's type; an override that cannot be named here (not
        // public) counts as one.
        component->hasUpdate_ = !requires {
            requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        };
        component->hasLateUpdate_ = !requires {
            requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        };
        Attach(std::move(component));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) {
                out.push_back(t);
            }
        }
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return nullptr;
        }
        if (T* t = GetComponent<T>()) {
            return t;
        }
        for (const auto& child : children_) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (T* t = o->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Scene;
    friend class UpdateList;

    void Attach(std::unique_ptr<Component> component);
    // Sets activeInHierarchy_ of this subtree under a parent that is (or is not) active in the
    // hierarchy, and lists the components that may have become active for updates.
    void RefreshHierarchyFlag(bool parentActive);
    bool ParentActiveInHierarchy() const { return parent_ ? parent_->activeInHierarchy_ : true; }
    // Sibling indices of `list` from `from` on, after an insertion or removal there.
    static void Renumber(std::vector<std::unique_ptr<GameObject>>& list, size_t from);
    // Moves the torn-down objects out of `list`, keeping the others in order.
    static std::vector<std::unique_ptr<GameObject>> TakeTornDown(
        std::vector<std::unique_ptr<GameObject>>& list);
    void PropagateActivation(bool nowActive);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    std::unique_ptr<GameObject> DetachChild(GameObject& child);
    void AdoptChild(std::unique_ptr<GameObject> child, int index = -1);
    // Runs OnDisable/OnDestroy of this subtree and stops its routines (before memory goes).
    void TearDown();
    void RemoveDestroyedComponents();
    // Frees the children that were torn down, keeping the others in order.
    void RemoveTornDownChildren();

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) {
            return;
        }
        for (T* t : GetComponents<T>()) {
            out.push_back(t);
        }
        for (const auto& child : children_) {
            child->CollectInChildren<T>(out, includeInactive);
        }
    }

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    int siblingIndex_ = 0;  // place among the parent's children (or the scene's roots)
    bool destroyRequested_ = false;
    bool tornDown_ = false;
    bool pruneChildren_ = false;  // has torn-down children waiting to be removed
    GameObject* parent_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace engine
