/*
 * Converts between local and world values by going up the parent chain on every call. Nothing is
 * cached, so a change to an ancestor shows in the next reading.
 */
#include "engine/scene/transform.hpp"

#include <cmath>
#include <numbers>

#include "engine/scene/game_object.hpp"

namespace engine {
namespace {

Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) {
        return v;
    }
    float r = degrees * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(r);
    float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

// Scale, then turn, then shift, then the same in the parent: (1, 0, 0) with scale 2, yaw 90 and
// position (10, 0, 0) lands at about (10, 2, 0).
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 p = Rotate(local.Scale(localScale_), localYaw_) + localPosition_;
    if (GameObject* parent = owner_.parent()) {
        return parent->transform().TransformPoint(p);
    }
    return p;
}

// Undoes TransformPoint in reverse, outermost ancestor first. An axis scaled to zero can't be
// recovered and gives 0 instead of a division by zero.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = world;
    if (GameObject* parent = owner_.parent()) {
        p = parent->transform().InverseTransformPoint(world);
    }
    p = Rotate(p - localPosition_, -localYaw_);
    return {localScale_.x != 0 ? p.x / localScale_.x : 0,
            localScale_.y != 0 ? p.y / localScale_.y : 0,
            localScale_.z != 0 ? p.z / localScale_.z : 0};
}

Vec3 Transform::position() const {
    if (GameObject* parent = owner_.parent()) {
        return parent->transform().TransformPoint(localPosition_);
    }
    return localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    if (GameObject* parent = owner_.parent()) {
        localPosition_ = parent->transform().InverseTransformPoint(world);
    } else {
        localPosition_ = world;
    }
}

float Transform::yaw() const {
    float y = localYaw_;
    for (GameObject* p = owner_.parent(); p; p = p->parent()) {
        y += p->transform().localYaw();
    }
    return y;
}

// Multiplies axis by axis and ignores yaw, so unevenly scaled, turned ancestors are not fully
// described.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (GameObject* p = owner_.parent(); p; p = p->parent()) {
        s = s.Scale(p->transform().localScale());
    }
    return s;
}

}  // namespace engine
