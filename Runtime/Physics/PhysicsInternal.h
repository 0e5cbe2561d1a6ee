#pragma once
// Conversions between the engine's maths records and the kit's, shared by the physics
// sources, and the kit's report group of a game object.

#include "Core/BaseObject/GameObject.h"
#include "Core/Math/Quaternion.h"
#include "Core/Math/Vector3.h"
#include "physics/PhysicsKit.h"

namespace physics_detail {

inline Vector3f Rotate(const Quaternionf& q, const Vector3f& v) {
    // v + 2w(u x v) + 2u x (u x v), u = (x, y, z).
    Vector3f u(q.x, q.y, q.z);
    auto cross = [](const Vector3f& a, const Vector3f& b) {
        return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    };
    Vector3f t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}

inline physkit::Vec3 ToKit(const Vector3f& v) {
    return physkit::Vec3{v.x, v.y, v.z};
}
inline Vector3f FromKit(const physkit::Vec3& v) {
    return Vector3f(v.x, v.y, v.z);
}
inline physkit::Pose ToKitPose(const Vector3f& p, const Quaternionf& q) {
    return physkit::Pose{ToKit(p), physkit::Quat{q.x, q.y, q.z, q.w}};
}
inline Quaternionf FromKit(const physkit::Quat& q) {
    return Quaternionf(q.x, q.y, q.z, q.w);
}

inline void ShapeBounds(const physkit::Shape& shape, Vector3f& center, Vector3f& extents) {
    physkit::Vec3 lo, hi;
    shape.GetBounds(lo, hi);
    center = (FromKit(lo) + FromKit(hi)) * 0.5f;
    extents = (FromKit(hi) - FromKit(lo)) * 0.5f;
}

// The kit's report group from a game object's message bits: 2 when a component hears
// "OnCollisionStay", 1 when one hears only the enter or exit, else 0 (the touch goes unreported
// unless the other actor asks for it).
inline int ReportGroup(unsigned supportedMessages) {
    return (supportedMessages & kHasCollisionStay)        ? 2
           : (supportedMessages & kHasCollisionEnterExit) ? 1
                                                          : 0;
}

} // namespace physics_detail
