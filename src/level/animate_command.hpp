#pragma once

#include <string>

#include "level/command.hpp"

namespace velmora {

// Plays an animation on the character (the clerk's greeting, say). Complete at once.
class AnimateCommand : public Command {
public:
    AnimateCommand(std::string anim, bool isFlip, double clipLength = 0);

    void Execute(engine::GameObject& actor) override;
    bool IsCompleted() override { return true; }

    std::string anim;
    double timeStamp = 0;   // game time when it played, in seconds
    double clipLength = 0;  // seconds
    engine::Ref<engine::GameObject> actor;
    bool isFlip = false;
};

}  // namespace velmora
