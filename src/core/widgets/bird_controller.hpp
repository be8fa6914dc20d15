#pragma once

#include <vector>

#include "engine/math/vec.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"

namespace velmora {

// A bird flying along a smooth path through `path` (world points) from start to end in `flyTime`
// seconds of game time (ease-in-out), after `delay`, again and again. A flyTime that is not
// positive is a content error: logged, and the bird does not fly.
class BirdController : public engine::Component {
public:
    std::vector<engine::Vec3> path;
    float flyTime = 13;  // seconds
    float delay = 0;     // seconds before the first flight

    // The point of the path at fraction t (0..1): a Catmull-Rom curve through every point.
    engine::Vec3 PointAt(float t) const;

protected:
    void Start() override;

private:
    engine::Routine Fly();
};

}  // namespace velmora
