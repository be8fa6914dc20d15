/*
 * Runs a character's commands one after another from a fixed-size ring. AddCommand fills the slot
 * at lastIndex_, PopCommand empties the one at firstIndex_, and PlayerLoop, once a frame, starts
 * the next command when the active one is gone or completed. An empty slot is a null pointer, and
 * that alone tells a full ring from an empty one, as the two indices are equal in both cases.
 * Enabling the character restarts the loop; disabling it stops the loop but keeps the queue and
 * the active command.
 */
#include "level/character_base.hpp"

#include <algorithm>

#include "engine/automation/state_hasher.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/scene/game_object.hpp"
#include "level/character_walk.hpp"

namespace velmora {

// The size is read when the ring is built and then stays: a changed CommandCapacity counts only
// after commands_ has been emptied. At least one slot is made, so the index arithmetic never
// divides by zero.
void CharacterBase::EnsureRing() {
    if (commands_.empty()) {
        commands_.resize(static_cast<size_t>(std::max(1, CommandCapacity())));
        firstIndex_ = 0;
        lastIndex_ = 0;
    }
}

bool CharacterBase::CanAddCommand() {
    EnsureRing();
    // With three slots, three adds bring lastIndex_ back to 0; slot 0 is still taken, so the ring
    // is full until that command is popped.
    return !commands_[static_cast<size_t>(lastIndex_)];
}

bool CharacterBase::AddCommand(std::unique_ptr<Command> command) {
    if (!command) {
        return false;
    }
    EnsureRing();
    auto& slot = commands_[static_cast<size_t>(lastIndex_)];
    // A rejected command is destroyed on return, since the caller has already given up ownership.
    if (slot) {
        engine::Log::Error(gameObject().name(), ": command ring full (", capacity(),
                           " slots), dropped ",
                           command->name.empty() ? "a command" : command->name);
        return false;
    }
    command->serial_ = ++nextSerial_;
    slot = std::move(command);
    lastIndex_ = (lastIndex_ + 1) % capacity();
    return true;
}

void CharacterBase::OnCommandDropped(const Command& command) {
    engine::Log::Error(gameObject().name(), ": command ring full (", capacity(),
                       " slots), dropped ", command.name.empty() ? "a command" : command.name);
}

bool CharacterBase::CanPopCommand() {
    EnsureRing();
    return static_cast<bool>(commands_[static_cast<size_t>(firstIndex_)]);
}

std::unique_ptr<Command> CharacterBase::PopCommand() {
    if (!CanPopCommand()) {
        return nullptr;
    }
    // Moving the pointer out leaves the slot null, which frees it for AddCommand.
    std::unique_ptr<Command> command = std::move(commands_[static_cast<size_t>(firstIndex_)]);
    firstIndex_ = (firstIndex_ + 1) % capacity();
    return command;
}

// Drops the queued commands and rebuilds the ring at the current capacity; the active command
// isn't touched.
void CharacterBase::ClearCommands() {
    commands_.clear();
    EnsureRing();
}

void CharacterBase::ClearActiveCommand() {
    // Called from within the command's own Execute, destroying it here would pull the object from
    // under the running method, so it is parked in retired_ until StartActive lets it go.
    if (executing_) {
        retired_ = std::move(activeCommand_);
    } else {
        activeCommand_.reset();
    }
}

bool CharacterBase::ClearActiveCommandIf(std::uint64_t serial) {
    // Serial 0 matches nothing. The comparison keeps a late caller from clearing a command that
    // has since taken the place of the one it meant.
    if (!activeCommand_ || serial == 0 || activeCommand_->serial() != serial) {
        return false;
    }
    ClearActiveCommand();
    return true;
}

// Counts ring positions, not queue order: the next command to run is at firstIndex_, not
// necessarily at slot 0.
const Command* CharacterBase::commandAt(int slot) const {
    if (slot < 0 || slot >= capacity()) {
        return nullptr;
    }
    return commands_[static_cast<size_t>(slot)].get();
}

std::unique_ptr<Command>& CharacterBase::Slot(int index) {
    EnsureRing();
    return commands_.at(static_cast<size_t>(index));
}

void CharacterBase::SetIndices(int first, int last) {
    EnsureRing();
    // The second modulo handles negative values: with capacity 3, -1 gives -1, then 2, and stays
    // 2.
    firstIndex_ = ((first % capacity()) + capacity()) % capacity();
    lastIndex_ = ((last % capacity()) + capacity()) % capacity();
}

void CharacterBase::OnEnable() {
    // A character that becomes active with nothing queued starts on a fresh ring, sized by its
    // settings as they are now; commands queued while it was inactive are kept.
    if (std::none_of(commands_.begin(), commands_.end(),
                     [](const auto& c) { return c != nullptr; })) {
        commands_.clear();
    }
    if (auto* agent = gameObject().GetComponent<engine::NavAgent>()) {
        KeepDestination(*agent);
    }
    RestartPlayerLoop();
}

void CharacterBase::OnDisable() {
    StopPlayerLoop();
}

void CharacterBase::RestartPlayerLoop() {
    // Stopping the old loop first keeps two loops from popping the same ring.
    StopPlayerLoop();
    loop_ = StartRoutine(PlayerLoop());
}

void CharacterBase::StopPlayerLoop() {
    if (loop_ != 0) {
        StopRoutine(loop_);
        loop_ = 0;
    }
}

void CharacterBase::StartActive(std::unique_ptr<Command> command) {
    activeCommand_ = std::move(command);
    // The reference outlives a move of activeCommand_ into retired_, because moving the pointer
    // leaves the command where it is.
    Command& started = *activeCommand_;
    // Execute may clear the active command (a guest served at once); the command stays alive
    // until its Execute has returned.
    executing_ = true;
    started.Execute(gameObject());
    executing_ = false;
    retired_.reset();
}

// Starts at most one command per frame, even if it completes inside Execute. isIdle_ makes the
// idle animation play once per idle spell, and resetting it here makes a restarted loop with
// nothing to do play it again.
engine::Routine CharacterBase::PlayerLoop() {
    isIdle_ = false;
    while (true) {
        if (!activeCommand_ || activeCommand_->IsCompleted()) {
            if (CanPopCommand()) {
                isIdle_ = false;
                if (std::unique_ptr<Command> next = PopCommand()) {
                    StartActive(std::move(next));
                }
            } else if (!isIdle_) {
                isIdle_ = true;
                PlayAnimation(IDLE, false);
            }
        }
        co_await engine::wait::NextFrame();
    }
}

void CharacterBase::HashState(engine::StateHasher& hasher) const {
    hasher.Int(id).Int(capacity()).Int(firstIndex_).Int(lastIndex_);
    // Packs three flags into one word: an idle character with a running loop and no active command
    // gives 1 + 4 = 5.
    hasher.Word((isIdle_ ? 1u : 0u) | (activeCommand_ ? 2u : 0u) | (loop_ != 0 ? 4u : 0u));
    for (const auto& slot : commands_) {
        hasher.Bool(static_cast<bool>(slot));
        if (slot) {
            hasher.Text(slot->name);
        }
    }
    if (activeCommand_) {
        hasher.Text(activeCommand_->name).Int(static_cast<std::int64_t>(activeCommand_->serial()));
    }
}

}  // namespace velmora
