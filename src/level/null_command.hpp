#pragma once

#include "level/command.hpp"

namespace velmora {

// Does nothing and is complete at once, so it holds the character for one frame (the clerk's
// greeting waits a frame behind one). Unnamed until it runs.
class NullCommand : public Command {
public:
    NullCommand() : Command("") {}

    void Execute(engine::GameObject&) override { name = "Null"; }
    bool IsCompleted() override { return true; }
};

}  // namespace velmora
