#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/object.hpp"

namespace engine {
class GameObject;
}

namespace velmora {

class CommandIndexTag;

// A station's own check whether a queued clerk job can still be done (for example: does the clerk
// still carry the item whose id is the payload), so that a job which no longer makes sense is
// skipped instead of walked.
using PrecheckDelegate = std::function<bool(std::int32_t payLoad)>;

// One step of a character's route: walk somewhere, wait, work, play an animation... A character's
// ring owns its commands; a command holds what it acts on only weakly, so a station, room or
// character that goes away mid-command makes it complete (or do nothing) instead of dangling.
class Command {
public:
    explicit Command(std::string name, engine::Ref<CommandIndexTag> tag = {})
        : name(std::move(name)), tag(tag) {}
    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    // Starts the command for the character's object `actor`. Called once.
    virtual void Execute(engine::GameObject& actor) = 0;
    // Polled once a frame after Execute until it reads true.
    virtual bool IsCompleted() = 0;

    // Which command of its character this is: numbered from 1 as the ring takes it (0 until then),
    // so that whoever started on a command can later tell whether it is still the active one.
    std::uint64_t serial() const { return serial_; }

    std::string name;                  // the kind's display name
    engine::Ref<CommandIndexTag> tag;  // the label of the station this job belongs to, if any

protected:
    // Plays an animation on the actor's character, if it has one.
    static void PlayOn(engine::GameObject& actor, const std::string& anim, bool isFlip = false);

private:
    friend class CharacterBase;
    std::uint64_t serial_ = 0;
};

}  // namespace velmora
