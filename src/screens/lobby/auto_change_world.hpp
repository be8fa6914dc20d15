#pragma once

#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"

namespace velmora {

// The move of the lobby to the hotel of the next level: when its object starts it asks the lobby
// for the delayed world change to LevelDataController::currentLevel's hotel, waits kLifeSeconds of
// real time and destroys its object.
class AutoChangeWorld : public engine::Component {
public:
    static constexpr double kLifeSeconds = 2;  // real time

    bool started() const { return started_; }

protected:
    void Start() override;

private:
    engine::Routine DestroyLater();
    bool started_ = false;
};

}  // namespace velmora
