#pragma once

#include "level/command.hpp"

namespace velmora {

// The character's route is over: its object is destroyed (at the end of the frame). Complete at
// once.
class DisposeCommand : public Command {
public:
    DisposeCommand() : Command("Dispose") {}

    void Execute(engine::GameObject& actor) override;
    bool IsCompleted() override { return true; }
};

}  // namespace velmora
