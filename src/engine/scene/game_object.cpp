/*
 * Keeps the object tree consistent while user callbacks run in the middle of changes to it.
 * Activation works in two passes: flags are settled over the whole subtree first, then Awake,
 * OnEnable and OnDisable run, so a callback sees the final flags of its relatives. Destruction
 * also has two stages: TearDown runs the callbacks and expires references, and the removal
 * functions free the memory afterwards. Changes to names, order and structure are reported to the
 * scene manager as they happen.
 */
#include "engine/scene/game_object.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/engine.hpp"
#include "engine/scene/scene.hpp"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {
    scene.engine().scenes().NameAdded(name_);
}

GameObject::~GameObject() {
    // TearDown has already withdrawn the name, so withdrawing it again would count one object
    // twice.
    if (!tornDown_) {
        engine().scenes().NameRemoved(name_);
    }
    // Children go first so that their Refs to this object stay valid while they tear down.
    children_.clear();
    components_.clear();
}

Engine& GameObject::engine() const {
    return scene_->engine();
}

void GameObject::SetName(std::string name) {
    SceneManager& scenes = engine().scenes();
    if (!tornDown_) {
        scenes.NameRemoved(name_);
        // The new name is registered before the move below empties the parameter.
        scenes.NameAdded(name);
    }
    name_ = std::move(name);
    scenes.NoteTreeChange();
}

// Callbacks run only if the effective state changes. Under an inactive parent, SetActive(true)
// sets activeSelf_, but activeInHierarchy_ stays false and nothing is called.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || tornDown_) {
        return;
    }
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    RefreshHierarchyFlag(ParentActiveInHierarchy());
    if (was != activeInHierarchy_) {
        PropagateActivation(activeInHierarchy_);
    }
}

void GameObject::RefreshHierarchyFlag(bool parentActive) {
    bool now = parentActive && activeSelf_ && !tornDown_;
    if (now == activeInHierarchy_) {
        return;  // the flags below depend only on this one, so they are right already
    }
    activeInHierarchy_ = now;
    UpdateList& updates = engine().scenes().updates();
    if (now) {
        for (auto& c : components_) {
            // Disabled components are left out here; SetEnabled lists them when they are turned
            // on.
            if (c->enabled_ && !c->destroyed_) {
                updates.Add(*c);
            }
        }
    } else if (!components_.empty()) {
        updates.MarkStale();
    }
    for (auto& child : children_) {
        child->RefreshHierarchyFlag(now);
    }
}

void GameObject::Renumber(std::vector<std::unique_ptr<GameObject>>& list, size_t from) {
    for (size_t i = from; i < list.size(); ++i) {
        list[i]->siblingIndex_ = static_cast<int>(i);
    }
}

// Walks copies of the component and child lists, because a callback may add, move or destroy
// entries. Parents are notified before their children.
void GameObject::PropagateActivation(bool nowActive) {
    Ref<GameObject> self(this);
    std::vector<Ref<Component>> snapshot;
    snapshot.reserve(components_.size());
    for (auto& c : components_) {
        snapshot.emplace_back(c.get());
    }
    for (auto& ref : snapshot) {
        Component* c = ref.get();
        // A callback may destroy this object or flip its state back. If the first OnEnable calls
        // SetActive(false), that nested call does its own pass over the components, and the rest
        // of this one is skipped.
        if (!c || !self || activeInHierarchy() != nowActive) {
            continue;
        }
        if (nowActive) {
            ActivateComponent(*c);
        } else {
            DeactivateComponent(*c);
        }
    }
    for (auto& childRef : Children()) {
        GameObject* child = childRef.get();
        // An earlier callback may have moved the child to another parent, which then answers for
        // its activation.
        if (child && child->activeSelf_ && child->parent_ == this &&
            activeInHierarchy() == nowActive) {
            child->PropagateActivation(nowActive);
        }
    }
}

// Awake runs once, even for a disabled component; OnEnable waits until it is enabled. The
// conditions are tested after Awake because Awake may change them.
void GameObject::ActivateComponent(Component& c) {
    if (c.destroyed_) {
        return;
    }
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && !c.enableCalled_ && !c.destroyed_ && activeInHierarchy()) {
        c.enableCalled_ = true;
        c.OnEnable();
    }
}

void GameObject::DeactivateComponent(Component& c) {
    if (c.enableCalled_) {
        // Cleared before the call, so a nested deactivation inside OnDisable cannot run it a
        // second time.
        c.enableCalled_ = false;
        c.OnDisable();
    }
    // Passing true spares asynchronous routines, which last until the component is destroyed.
    engine().routines().StopOwnedBy(&c, true);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    if (tornDown_) {
        throw std::logic_error("AddComponent on a destroyed object '" + name_ + "'");
    }
    Component& c = *component;
    // Both back pointers must be set before ActivateComponent, since Awake may use them.
    c.gameObject_ = this;
    c.engine_ = &engine();
    components_.push_back(std::move(component));
    engine().scenes().NoteTreeChange();
    if (activeInHierarchy_) {
        engine().scenes().updates().Add(c);
        ActivateComponent(c);
    }
}

std::vector<Ref<GameObject>> GameObject::Children() const {
    std::vector<Ref<GameObject>> out;
    out.reserve(children_.size());
    for (const auto& c : children_) {
        out.emplace_back(c.get());
    }
    return out;
}

// The stored index is trusted only if the list really holds this object at that place; otherwise
// the result is -1, as for an object that is in no list.
int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    bool placed = siblingIndex_ >= 0 && siblingIndex_ < static_cast<int>(list.size()) &&
                  list[siblingIndex_].get() == this;
    return placed ? siblingIndex_ : -1;
}

// The index is the final place, counted after the object is taken out. In A B C D, moving A to 2
// leaves B C D and then gives B C A D; an index of 9 is clamped to 3, the end. Only entries from
// the lower of the two places on need new numbers.
void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int current = SiblingIndex();
    if (current < 0) {
        return;
    }
    auto self = std::move(list[current]);
    list.erase(list.begin() + current);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
    if (index != current) {
        Renumber(list, static_cast<size_t>(std::min(index, current)));
        engine().scenes().updates().MarkReordered();
        engine().scenes().NoteTreeChange();
    }
}

GameObject& GameObject::CreateChild(std::string name, bool active) {
    auto child = std::make_unique<GameObject>(*scene_, std::move(name));
    child->activeSelf_ = active;
    // A new child has no components, so its flag can be set directly with no callbacks to run.
    child->activeInHierarchy_ = active && activeInHierarchy_;
    child->parent_ = this;
    child->siblingIndex_ = static_cast<int>(children_.size());
    GameObject& ref = *child;
    children_.push_back(std::move(child));
    engine().scenes().NoteTreeChange();
    return ref;
}

// Hands ownership to the caller, or returns null and leaves the list alone when the object is not
// found here. Active flags are untouched; SetParent refreshes them after the move.
std::unique_ptr<GameObject> GameObject::DetachChild(GameObject& child) {
    if (child.parent_ != this) {
        return nullptr;
    }
    int at = child.SiblingIndex();
    if (at < 0) {
        return nullptr;
    }
    auto owned = std::move(children_[at]);
    children_.erase(children_.begin() + at);
    Renumber(children_, static_cast<size_t>(at));
    owned->parent_ = nullptr;
    engine().scenes().NoteTreeChange();
    return owned;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
    child->parent_ = this;
    // A negative index, such as the default -1, or one past the end appends.
    if (index < 0 || index >= static_cast<int>(children_.size())) {
        index = static_cast<int>(children_.size());
    }
    children_.insert(children_.begin() + index, std::move(child));
    Renumber(children_, static_cast<size_t>(index));
    engine().scenes().NoteTreeChange();
}

void GameObject::SetParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent_) {
        return;
    }
    // The walk includes newParent itself, so parenting an object to itself is refused too. It runs
    // before anything is detached, so a refusal leaves the tree as it was.
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            throw std::logic_error("SetParent would make '" + name_ + "' its own ancestor");
        }
    }
    // Read while the old parent is still attached, since the world position depends on it.
    Vec3 world = transform_.position();
    bool was = activeInHierarchy_;
    std::unique_ptr<GameObject> self =
        parent_ ? parent_->DetachChild(*this) : scene_->DetachRoot(*this);
    if (!self) {
        throw std::logic_error("SetParent: '" + name_ + "' is not in the tree");
    }
    if (newParent) {
        Scene* target = newParent->scene_;
        if (target != scene_) {
            // Moving across scenes: every descendant now belongs to the new scene.
            std::vector<GameObject*> stack{this};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                o->scene_ = target;
                for (auto& c : o->children_) {
                    stack.push_back(c.get());
                }
            }
        }
        newParent->AdoptChild(std::move(self));
    } else {
        scene_->AdoptRoot(std::move(self));
    }
    if (keepWorld) {
        transform_.SetPosition(world);
    }
    engine().scenes().updates().MarkReordered();
    engine().scenes().NoteTreeChange();
    // Flags and callbacks come last, when the object is in its new place. Moving between two
    // active parents changes no flag, so no callback runs.
    RefreshHierarchyFlag(ParentActiveInHierarchy());
    if (was != activeInHierarchy_) {
        PropagateActivation(activeInHierarchy_);
    }
}

// Each part before a slash must name a direct child, but the last part may match at any depth:
// "a/b" finds a child "a", then any descendant "b" of it. If several children are called "a", the
// next is tried when one has no match.
GameObject* GameObject::FindChild(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view head = nameOrPath.substr(0, slash);
        std::string_view rest = nameOrPath.substr(slash + 1);
        for (const auto& c : children_) {
            if (c->name_ == head && !c->tornDown_) {
                if (GameObject* found = c->FindChild(rest)) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    // Direct children are checked before going deeper, so a child wins over a grandchild of the
    // same name under an earlier sibling.
    for (const auto& c : children_) {
        if (c->name_ == nameOrPath && !c->tornDown_) {
            return c.get();
        }
    }
    for (const auto& c : children_) {
        if (GameObject* found = c->FindChild(nameOrPath)) {
            return found;
        }
    }
    return nullptr;
}

// Children are torn down first, then every OnDisable here runs before the first OnDestroy. The
// objects stay in memory, and a second call does nothing.
void GameObject::TearDown() {
    if (tornDown_) {
        return;
    }
    bool wasActive = activeInHierarchy_;
    for (auto& child : Children()) {
        if (GameObject* c = child.get()) {
            c->TearDown();
        }
    }
    for (auto& c : components_) {
        if (wasActive && c->enableCalled_) {
            c->enableCalled_ = false;
            c->OnDisable();
        }
    }
    tornDown_ = true;
    activeInHierarchy_ = false;
    engine().scenes().NameRemoved(name_);
    engine().scenes().NoteTreeChange();
    if (!components_.empty()) {
        engine().scenes().updates().MarkStale();
    }
    for (auto& c : components_) {
        if (c->destroyed_) {
            continue;
        }
        engine().routines().StopOwnedBy(c.get(), false);
        // A component that never woke gets no OnDestroy.
        if (c->awoken_) {
            c->OnDestroy();
        }
        c->destroyed_ = true;
        // References expire only after OnDestroy, so they can still be read during it.
        c->ExpireRefs();
    }
    ExpireRefs();
}

// Compacts in one pass: from A x B y C with x and y torn down, A B C remain with indices 0 1 2,
// and x and y are returned. The caller decides when they are freed.
std::vector<std::unique_ptr<GameObject>> GameObject::TakeTornDown(
    std::vector<std::unique_ptr<GameObject>>& list) {
    std::vector<std::unique_ptr<GameObject>> gone;
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->tornDown_) {
            list[i]->parent_ = nullptr;
            gone.push_back(std::move(list[i]));
            continue;
        }
        if (kept != i) {
            list[kept] = std::move(list[i]);
        }
        list[kept]->siblingIndex_ = static_cast<int>(kept);
        ++kept;
    }
    list.resize(kept);
    return gone;
}

void GameObject::RemoveTornDownChildren() {
    // The list is settled before the objects go, in case their destructors look at it.
    auto gone = TakeTornDown(children_);
    engine().scenes().NoteTreeChange();
}

void GameObject::RemoveDestroyedComponents() {
    // The order of the remaining components is kept, and GetComponent depends on it because it
    // returns the first match.
    std::erase_if(components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
    engine().scenes().NoteTreeChange();
}

}  // namespace engine
