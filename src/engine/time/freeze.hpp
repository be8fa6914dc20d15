#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class FreezeHolds;

// One screen's claim that play stands still. Game time runs only while no hold is held anywhere;
// the hold is released when it is destroyed (or by Release), so a screen that goes away can never
// leave the game frozen by forgetting to unfreeze it. Movable, not copyable. A hold that outlives
// its clock (or the engine) is inert: releasing it then does nothing. Holds are taken and released
// on the main thread, like everything else that touches play.
class [[nodiscard]] FreezeHold {
public:
    FreezeHold() = default;
    ~FreezeHold() { Release(); }
    FreezeHold(FreezeHold&& other) noexcept;
    FreezeHold& operator=(FreezeHold&& other) noexcept;
    FreezeHold(const FreezeHold&) = delete;
    FreezeHold& operator=(const FreezeHold&) = delete;

    // Whether this hold still freezes its clock.
    bool held() const;
    void Release();

private:
    friend class FreezeHolds;
    struct Registry;
    FreezeHold(std::weak_ptr<Registry> registry, std::uint64_t id)
        : registry_(std::move(registry)), id_(id) {}

    std::weak_ptr<Registry> registry_;
    std::uint64_t id_ = 0;
};

// The counted holds of one clock, in the order they were taken.
class FreezeHolds {
public:
    FreezeHolds();
    ~FreezeHolds();
    FreezeHolds(const FreezeHolds&) = delete;
    FreezeHolds& operator=(const FreezeHolds&) = delete;

    // A hold with no owner: whoever keeps it answers for releasing it.
    FreezeHold Take(std::string reason);
    // A hold taken on behalf of a scene object: if the hold is still held once that object is
    // gone (destroyed, or its scene unloaded), ReportOrphans names it in the log.
    FreezeHold Take(std::string reason, const GameObject& owner);

    bool any() const;
    std::size_t count() const;
    // The reasons of the holds now held, oldest first.
    std::vector<std::string> reasons() const;

    // Logs, once each, the holds still held whose owner has gone. Cheap when nothing is held.
    void ReportOrphans();

private:
    std::shared_ptr<FreezeHold::Registry> registry_;
};

}  // namespace engine
