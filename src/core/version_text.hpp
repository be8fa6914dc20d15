#pragma once

#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"

namespace velmora {

// Labels the build: "Ver <build_version>", and a second later the player's classification level
// ("t<level>").
class VersionText : public engine::Component {
protected:
    void Start() override;

private:
    engine::Routine AppendClassify();
};

}  // namespace velmora
