#pragma once

#include "engine/math/vec.hpp"

namespace engine {

class GameObject;

// Position, turn about the view axis (yaw, degrees) and scale of an object, relative to its parent.
// World values compose down the parent chain. World units are pixels of the reference 1280x720
// view; z is depth (lower z is nearer the camera).
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    float localYaw() const { return localYaw_; }
    void SetLocalYaw(float degrees) { localYaw_ = degrees; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float yaw() const;
    Vec3 lossyScale() const;

    // Maps a point given relative to this transform into world space, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

private:
    GameObject& owner_;
    Vec3 localPosition_{};
    float localYaw_ = 0;
    Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
