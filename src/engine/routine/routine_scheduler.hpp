#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"

namespace engine {

class Time;
class Component;

// Runs routines in start order, once a frame in the routine phase (and at the end of the frame
// for end-of-frame waits). A routine bound to an owner component stops when the owner's object is
// deactivated or destroyed; an asynchronous one stops only when the owner is destroyed.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts `routine` and runs it to its first suspension before returning. Returns its id, or 0
    // when it finished at once (or was empty).
    RoutineId Start(Routine routine, Component* owner = nullptr, bool async = false);
    // Stops a routine (and any routine it awaits). Safe to call from inside any routine, including
    // the one being stopped: a running routine is destroyed as soon as it suspends.
    void Stop(RoutineId id);
    // Stops the routines of `owner`; with `keepAsync`, asynchronous routines survive.
    void StopOwnedBy(const Component* owner, bool keepAsync);
    void StopAll();

    bool IsRunning(RoutineId id) const;
    size_t Count() const;
    // Routine entries looked at by StopOwnedBy since the scheduler started: an owner's stop
    // touches only that owner's routines, whatever else is running.
    std::uint64_t ownerStopVisits() const { return ownerStopVisits_; }

    // Frame phases, called by the engine.
    void RunFramePhase();
    void RunEndOfFramePhase();

    // Used by the awaitables.
    const Time& time() const { return time_; }
    bool inEndOfFramePhase() const { return inEndOfFrame_; }
    RoutineId StartChild(Routine routine, RoutineId parent);

private:
    struct Entry {
        RoutineId id = 0;
        Routine::Handle handle;
        Ref<Component> owner;
        bool hasOwner = false;
        bool async = false;
        bool running = false;
        bool stopRequested = false;
        bool finished = false;
        std::uint64_t ownerKey = 0;  // key in byOwner_, 0: no owner
        RoutineId parent = 0;
        std::vector<RoutineId> children;  // routines started by this one's co_await
    };

    static std::uint64_t OwnerKey(const Component& owner);

    Entry* Find(RoutineId id);
    const Entry* Find(RoutineId id) const;
    bool Ready(const Entry& e, bool endOfFrame) const;
    bool OwnerStillValid(const Entry& e) const;
    void Resume(Entry& e);
    void Kill(Entry& e);
    void Compact();
    void RunPhase(bool endOfFrame);
    RoutineId Launch(Routine routine, Component* owner, bool hasOwner, bool async,
                     RoutineId parent);

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;  // in start order
    std::unordered_map<RoutineId, Entry*> index_;
    // Per owner, its routines in start order (finished ones leave at compaction). Only looked
    // up, never walked as a whole, so its order decides nothing.
    std::unordered_map<std::uint64_t, std::vector<RoutineId>> byOwner_;
    std::uint64_t ownerStopVisits_ = 0;
    // Suspensions on an end-of-frame wait since the last end-of-frame phase began (some may have
    // been stopped since): none means the phase has nothing to resume.
    std::size_t endOfFrameWaits_ = 0;
    RoutineId nextId_ = 1;
    bool inEndOfFrame_ = false;
    int depth_ = 0;  // nesting of Resume calls; compaction waits for the outermost
};

}  // namespace engine
