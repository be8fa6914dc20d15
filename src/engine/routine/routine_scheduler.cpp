/*
 * Drives coroutines by noting what each one waits for and resuming it in the phase where that has
 * come about. Launch files an entry under its id and owner and runs the first step; the awaiters
 * write the next wait into the promise, and RunPhase later asks Ready and calls Resume. Kill
 * destroys launched frames, putting off a running one until it suspends. Finished entries stay
 * listed until Compact, which runs only while no routine is executing a step.
 */
#include "engine/routine/routine_scheduler.hpp"

#include <algorithm>

#include "engine/log/log.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/game_object.hpp"
#include "engine/time/time.hpp"

namespace engine {

// The child's first step runs inside StartChild, before the parent's wait is set. Id 0 lets the
// parent carry on in place; otherwise the wait names the child, which Resume looks for when the
// child ends.
bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineScheduler* scheduler = parent.promise().scheduler;
    RoutineId id = scheduler->StartChild(std::move(child), parent.promise().id);
    if (id == 0) {
        return false;  // finished at once: carry on without suspending
    }
    parent.promise().wait = RoutineWait{WaitKind::Child, 0, 0, id, {}};
    return true;
}

namespace wait {

void WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineScheduler& s = *h.promise().scheduler;
    const Time& t = s.time();
    RoutineWait w = std::move(wait);
    // Relative durations become deadlines at the moment of suspension: a wait of 2,000,000 on a
    // game clock at 5,000,000 gets until 7,000,000.
    switch (w.kind) {
        case WaitKind::GameTime:
            w.until += t.gameMicros();
            break;
        case WaitKind::RealTime:
            w.until += t.realMicros();
            break;
        case WaitKind::EndOfFrame:
            // An end-of-frame wait made inside the phase of frame 10 is stamped 11, so Ready
            // refuses it for the rest of that phase.
            w.frame = s.inEndOfFramePhase() ? t.frameCount() + 1 : t.frameCount();
            break;
        default:
            w.frame = t.frameCount();
            break;
    }
    h.promise().wait = std::move(w);
}

WaitAwaiter NextFrame() {
    return {RoutineWait{WaitKind::NextFrame, 0, 0, 0, {}}};
}
WaitAwaiter Seconds(double seconds) {
    return {RoutineWait{WaitKind::GameTime, SecondsToMicros(seconds), 0, 0, {}}};
}
WaitAwaiter RealSeconds(double seconds) {
    return {RoutineWait{WaitKind::RealTime, SecondsToMicros(seconds), 0, 0, {}}};
}
WaitAwaiter Until(std::function<bool()> condition) {
    return {RoutineWait{WaitKind::Condition, 0, 0, 0, std::move(condition)}};
}
WaitAwaiter While(std::function<bool()> condition) {
    return Until([c = std::move(condition)] { return !c(); });
}
WaitAwaiter EndOfFrame() {
    return {RoutineWait{WaitKind::EndOfFrame, 0, 0, 0, {}}};
}
WaitAwaiter Finished(RoutineId id) {
    return {RoutineWait{WaitKind::Child, 0, 0, id, {}}};
}

}  // namespace wait

RoutineScheduler::~RoutineScheduler() {
    // Entries hold bare coroutine handles, which free nothing by themselves, so the frames have to
    // be destroyed here.
    StopAll();
}

RoutineId RoutineScheduler::Start(Routine routine, Component* owner, bool async) {
    if (!routine.valid()) {
        return 0;
    }
    if (owner && !async && !owner->gameObject().activeInHierarchy()) {
        Log::Warn("routine not started: object '", owner->gameObject().name(), "' is inactive");
        return 0;
    }
    return Launch(std::move(routine), owner, owner != nullptr, async, 0);
}

RoutineId RoutineScheduler::StartChild(Routine routine, RoutineId parent) {
    Entry* p = Find(parent);
    Component* owner = p ? p->owner.get() : nullptr;
    // Copied apart from the pointer: if the owner is already gone, the child still counts as owned
    // and OwnerStillValid fails, where a null owner alone would make it ownerless.
    bool hasOwner = p ? p->hasOwner : false;
    bool async = p ? p->async : false;
    return Launch(std::move(routine), owner, hasOwner, async, parent);
}

RoutineId RoutineScheduler::Launch(Routine routine, Component* owner, bool hasOwner, bool async,
                                   RoutineId parent) {
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->handle = routine.Release();
    entry->owner = Ref<Component>(owner);
    entry->hasOwner = hasOwner;
    entry->async = async;
    entry->parent = parent;
    if (owner) {
        entry->ownerKey = OwnerKey(*owner);
        byOwner_[entry->ownerKey].push_back(entry->id);
    }
    entry->handle.promise().scheduler = this;
    entry->handle.promise().id = entry->id;
    Entry& e = *entry;
    RoutineId id = e.id;
    index_[id] = &e;
    if (Entry* p = parent != 0 ? Find(parent) : nullptr) {
        p->children.push_back(id);
    }
    entries_.push_back(std::move(entry));
    // Everything is filed before the first step, since that step may await children or stop its
    // own id, and both go through Find. The entry lives on the heap, so e holds when entries_
    // grows meanwhile.
    Resume(e);
    return e.finished ? 0 : id;
}

RoutineScheduler::Entry* RoutineScheduler::Find(RoutineId id) {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : it->second;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(RoutineId id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : it->second;
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    const Entry* e = Find(id);
    return e && !e->finished;
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const auto& e) { return !e->finished; }));
}

void RoutineScheduler::Stop(RoutineId id) {
    if (Entry* e = Find(id)) {
        Kill(*e);
    }
}

std::uint64_t RoutineScheduler::OwnerKey(const Component& owner) {
    ObjectId id = owner.objectId();
    // Index 3 with generation 2 gives 0x0000000300000002, so a reused index under a new generation
    // has a different key.
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

void RoutineScheduler::StopOwnedBy(const Component* owner, bool keepAsync) {
    if (!owner) {
        return;
    }
    auto it = byOwner_.find(OwnerKey(*owner));
    if (it == byOwner_.end()) {
        return;
    }
    // A copy: a stopped routine's locals may start or stop routines of this owner as they go.
    std::vector<RoutineId> ids = it->second;
    for (RoutineId id : ids) {
        ++ownerStopVisits_;
        Entry* e = Find(id);
        if (e && !e->finished && !(keepAsync && e->async)) {
            Kill(*e);
        }
    }
}

void RoutineScheduler::StopAll() {
    // The size is read again each round, so routines started by locals being destroyed are stopped
    // too. Running ones are only marked and end when they suspend.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Kill(*entries_[i]);
    }
    if (depth_ == 0) {
        Compact();
    }
}

bool RoutineScheduler::OwnerStillValid(const Entry& e) const {
    if (!e.hasOwner) {
        return true;
    }
    Component* owner = e.owner.get();
    if (!owner) {
        return false;
    }
    return e.async || owner->gameObject().activeInHierarchy();
}

bool RoutineScheduler::Ready(const Entry& e, bool endOfFrame) const {
    const RoutineWait& w = e.handle.promise().wait;
    if (endOfFrame) {
        return w.kind == WaitKind::EndOfFrame && w.frame <= time_.frameCount();
    }
    switch (w.kind) {
        case WaitKind::None:
            return true;
        case WaitKind::NextFrame:
            return w.frame < time_.frameCount();
        case WaitKind::GameTime:
            return time_.gameMicros() >= w.until;
        case WaitKind::RealTime:
            return time_.realMicros() >= w.until;
        case WaitKind::Condition:
            // The frame test comes first, so the condition is not called during the frame that set
            // the wait; an empty condition counts as met.
            return w.frame < time_.frameCount() && (!w.condition || w.condition());
        case WaitKind::EndOfFrame:
            return false;
        case WaitKind::Child: {
            const Entry* child = Find(w.child);
            // An id no longer indexed counts as finished, as Compact may have removed it. A parent
            // whose child was stopped goes on through this test, since Resume continues it
            // directly only when the child ran to its end.
            return !child || child->finished;
        }
    }
    return false;
}

void RoutineScheduler::Resume(Entry& e) {
    if (e.finished || e.running) {
        return;
    }
    e.running = true;
    ++depth_;
    // Cleared first, so that the kind seen after resume() comes from this step and not from the
    // wait just met.
    e.handle.promise().wait = RoutineWait{};
    e.handle.resume();
    --depth_;
    e.running = false;
    // Error and done are read before Kill, which destroys the promise and empties the handle.
    std::exception_ptr error = e.handle.promise().error;
    bool done = e.handle.done();
    if (done || e.stopRequested || error) {
        Kill(e);
    } else if (e.handle.promise().wait.kind == WaitKind::EndOfFrame) {
        ++endOfFrameWaits_;
    }
    if (done && e.parent != 0) {
        // Continue the routine that awaited this one straight away, as a call would.
        if (Entry* parent = Find(e.parent)) {
            const RoutineWait& w = parent->handle ? parent->handle.promise().wait : RoutineWait{};
            // The parent must be suspended on this very child. When the child ends within its own
            // first step, the parent is still inside StartChild with its wait cleared, so it is
            // left to go on by itself.
            if (!parent->finished && w.kind == WaitKind::Child && w.child == e.id &&
                OwnerStillValid(*parent)) {
                Resume(*parent);
            }
        }
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

void RoutineScheduler::Kill(Entry& e) {
    if (e.finished) {
        return;
    }
    if (e.running) {
        // Destroying a coroutine that is executing is undefined, so the request is noted and
        // Resume finishes it once control returns.
        e.stopRequested = true;
        return;
    }
    // Set before destroy(), because destructors of the frame's locals may call Stop for this id
    // and must find nothing left to do.
    e.finished = true;
    if (e.handle) {
        auto h = std::exchange(e.handle, {});
        h.destroy();
    }
    if (Entry* parent = e.parent != 0 ? Find(e.parent) : nullptr) {
        std::erase(parent->children, e.id);  // a parent awaiting many children keeps no trail
    }
    // Walks a copy, since each killed child erases itself from e.children.
    for (RoutineId childId : std::vector<RoutineId>(e.children)) {
        if (Entry* child = Find(childId)) {
            Kill(*child);
        }
    }
}

void RoutineScheduler::Compact() {
    std::vector<std::uint64_t> owners;  // owners that lost a routine
    std::erase_if(entries_, [&](const std::unique_ptr<Entry>& e) {
        if (e->finished && !e->running) {
            index_.erase(e->id);
            if (e->ownerKey != 0) {
                owners.push_back(e->ownerKey);
            }
            return true;
        }
        return false;
    });
    std::sort(owners.begin(), owners.end());
    owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
    for (std::uint64_t key : owners) {
        auto it = byOwner_.find(key);
        if (it == byOwner_.end()) {
            continue;
        }
        // Relies on index_ having lost the finished ids above.
        std::erase_if(it->second, [this](RoutineId id) { return !index_.contains(id); });
        if (it->second.empty()) {
            byOwner_.erase(it);
        }
    }
}

void RoutineScheduler::RunFramePhase() {
    RunPhase(false);
}

void RoutineScheduler::RunEndOfFramePhase() {
    RunPhase(true);
}

void RoutineScheduler::RunPhase(bool endOfFrame) {
    // Reset the phase flag even when a routine throws out of the loop.
    struct PhaseFlag {
        bool& flag;
        ~PhaseFlag() { flag = false; }
    } phase{inEndOfFrame_};
    inEndOfFrame_ = endOfFrame;
    if (endOfFrame) {
        // Most frames have no end-of-frame waits: then there is nothing to look for.
        if (endOfFrameWaits_ == 0) {
            return;
        }
        endOfFrameWaits_ = 0;  // routines that wait again from here on count for the next one
    }
    // Routines started during the phase run their first step at once and wait for the next phase.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.finished || e.running) {
            continue;
        }
        // Checked before readiness, so a routine in a long wait ends in the first phase that
        // reaches it after its owner went, not when the wait is over.
        if (!OwnerStillValid(e)) {
            Kill(e);
            continue;
        }
        if (Ready(e, endOfFrame)) {
            Resume(e);
        }
    }
    if (depth_ == 0) {
        Compact();
    }
}

}  // namespace engine
