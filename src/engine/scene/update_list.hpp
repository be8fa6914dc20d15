#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/scene/object.hpp"

namespace engine {

class SceneManager;

// The components that take Start, Update and LateUpdate, kept in the order of a walk of the tree
// (the persistent scene first, then the scenes in load order, each depth first, an object's
// components in the order they were added before its children) as objects change, so that a
// frame touches the components it updates and not the whole tree.
//
// A component that becomes active and enabled is added and joins the list in its place at the
// start of the next walk; one that stops being so is skipped and dropped at the start of the next
// walk. Only a move in the tree (a new parent, a new sibling order, another scene) has the next
// walk rebuild the list from the tree.
class UpdateList {
public:
    UpdateList() = default;
    UpdateList(const UpdateList&) = delete;
    UpdateList& operator=(const UpdateList&) = delete;

    // `component` may have become active and enabled.
    void Add(Component& component);
    // Some component stopped being active and enabled.
    void MarkStale() { stale_ = true; }
    // Objects moved in the tree: the order must be read from the tree again.
    void MarkReordered() { reordered_ = true; }

    // A phase walks the list between BeginWalk and EndWalk. The list stays as it was at the
    // start while the walk runs: changes made meanwhile wait for the next walk.
    const std::vector<Ref<Component>>& BeginWalk(const SceneManager& scenes);
    void EndWalk() { --walking_; }
    // BeginWalk now and EndWalk at scope exit, also when a component throws.
    class Walk {
    public:
        Walk(UpdateList& list, const SceneManager& scenes)
            : list_(list), entries_(list.BeginWalk(scenes)) {}
        ~Walk() { list_.EndWalk(); }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        const std::vector<Ref<Component>>& entries() const { return entries_; }
        // The entries whose class has an Update (a LateUpdate) of its own, in the same order:
        // the others would be called for nothing.
        const std::vector<Ref<Component>>& updaters() const { return list_.updaters_; }
        const std::vector<Ref<Component>>& lateUpdaters() const { return list_.lateUpdaters_; }

    private:
        UpdateList& list_;
        const std::vector<Ref<Component>>& entries_;
    };
    // Whether `component`, reached in the walk, takes its turn: it is still active and enabled,
    // and it did not become so during this walk (that one waits for the next).
    bool TakesTurn(const Component& component) const {
        return component.enabled_ && !component.destroyed_ &&
               component.gameObject_->activeInHierarchy() && component.updateStamp_ != walk_;
    }

    // Whether some listed component may still be waiting for its Start: set whenever one joins,
    // so the Start pass of a frame in which nobody joined or waits can be skipped.
    bool startsPending() const { return startsPending_; }
    void SetStartsPending(bool pending) { startsPending_ = pending; }

    // Times the list was rebuilt from a walk of the whole tree.
    std::uint64_t treeWalks() const { return treeWalks_; }

private:
    void Rebuild(const SceneManager& scenes);
    void DropStale();
    void MergeAdded();
    // Refills updaters_ and lateUpdaters_ from list_.
    void SplitByPhase();
    // Whether `a` comes before `b` in the order of the tree walk.
    bool TreeLess(const Component& a, const Component& b);

    std::vector<Ref<Component>> list_;   // in tree order
    std::vector<Ref<Component>> added_;  // joining at the next walk
    std::vector<Ref<Component>> merged_;
    std::vector<Ref<Component>> updaters_;      // of list_, with an Update of their own
    std::vector<Ref<Component>> lateUpdaters_;  // of list_, with a LateUpdate of their own
    std::vector<const GameObject*> pathA_, pathB_;
    bool stale_ = false;
    bool reordered_ = false;
    bool startsPending_ = true;
    int walking_ = 0;
    std::uint64_t walk_ = 0;  // walks begun
    std::uint64_t treeWalks_ = 0;
};

}  // namespace engine
