#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "level/command.hpp"

namespace velmora {

// Base of every character that walks a level (the guests and the clerk): a ring of command slots
// that whoever decides the character's route fills, and the character's own loop that runs them
// one after another, at most one start per frame.
//
// The ring holds CommandCapacity() slots (commandLength for a guest; the clerk multiplies it by
// commandRatio). It takes its size when first used after the character becomes active with an
// empty ring, and again when cleared; firstIndex is the slot taken from next, lastIndex the slot
// put into next.
class CharacterBase : public engine::Component {
public:
    static constexpr const char* IDLE = "Idle";
    static constexpr const char* RUN = "Run";
    // The longest route queued for a guest at once (a queue station's walk, queueing and wait,
    // then the exit walk and the disposal): no guest's ring may be smaller.
    static constexpr int kLongestGuestRoute = 5;
    // A guest's ring by default, with room to spare beyond the longest route.
    static constexpr int kGuestCommandLength = 8;
    static_assert(kGuestCommandLength >= kLongestGuestRoute);
    // The clerk's commandLength by default (its ring: × commandRatio).
    static constexpr int kClerkCommandLength = 4;

    int id = 0;                               // which character look this is
    int commandLength = kGuestCommandLength;  // ring slots (the clerk's ring: × commandRatio)
    int commandRatio = 1;

    virtual bool CanAddCommand();
    // Stores the command at lastIndex and moves lastIndex on; a command that finds that slot taken
    // is dropped, and the drop is logged as an error (builders ask CanAddCommand first where a
    // drop matters). Returns whether it was stored.
    virtual bool AddCommand(std::unique_ptr<Command> command);
    virtual bool CanPopCommand();
    // Takes the command at firstIndex and moves firstIndex on; none when that slot is empty.
    virtual std::unique_ptr<Command> PopCommand();
    // Empties every slot and sets both indices to 0; the active command is left alone.
    void ClearCommands();
    virtual void PlayAnimation(const std::string& anim, bool isFlip) = 0;

    // The command being carried out, or none.
    Command* activeCommand() const { return activeCommand_.get(); }
    void ClearActiveCommand();
    // Clears the active command only if it is still the one numbered `serial` (see
    // Command::serial): a party that started on a command and comes back later must not cut
    // short whatever came after it. Returns whether it cleared.
    bool ClearActiveCommandIf(std::uint64_t serial);

    int firstIndex() const { return firstIndex_; }
    int lastIndex() const { return lastIndex_; }
    // Slot count of the ring (0 until it is first used).
    int capacity() const { return static_cast<int>(commands_.size()); }
    // The command waiting in `slot` (0 ≤ slot < capacity), or none.
    const Command* commandAt(int slot) const;
    // Played the idle animation since the ring last ran dry.
    bool isIdle() const { return isIdle_; }
    bool loopRunning() const { return loop_ != 0; }

    void HashState(engine::StateHasher& hasher) const override;

protected:
    // Slots the ring takes when it is (re)made: commandLength for a guest; the clerk's ring
    // overrides it with commandLength × commandRatio.
    virtual int CommandCapacity() const { return commandLength; }

    // Gives the agent, if any, its own position as destination and starts the loop, whose first
    // turn runs at once: subclasses that override it call it after their own set-up.
    void OnEnable() override;
    void OnDisable() override;

    // Starts the loop afresh (stopping one that runs); it stops by itself when the object is
    // deactivated or destroyed.
    void RestartPlayerLoop();
    void StopPlayerLoop();

    // A command found lastIndex taken and was dropped: logged as an error, since a guest's route
    // is then broken.
    virtual void OnCommandDropped(const Command& command);

    // Ring access for characters whose ring rules differ (the clerk's).
    std::unique_ptr<Command>& Slot(int index);
    void SetIndices(int first, int last);

private:
    engine::Routine PlayerLoop();
    // Makes the ring at CommandCapacity() slots if it has none yet.
    void EnsureRing();
    void StartActive(std::unique_ptr<Command> command);

    std::vector<std::unique_ptr<Command>> commands_;
    int firstIndex_ = 0;
    int lastIndex_ = 0;
    std::unique_ptr<Command> activeCommand_;
    // An active command cleared while its own Execute runs waits here until Execute returns.
    std::unique_ptr<Command> retired_;
    bool executing_ = false;
    std::uint64_t nextSerial_ = 0;
    bool isIdle_ = false;
    engine::RoutineId loop_ = 0;
};

}  // namespace velmora
