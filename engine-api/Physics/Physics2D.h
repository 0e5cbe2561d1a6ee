// OndraEngine.Physics2D, OndraEngine.RaycastHit2D and the 2D collider and rigid-body handles:
// ray casts, 3D-ray intersection and point overlap in the 2D physics world.
#pragma once

#include "engine-api/Objects/Behaviour.h"
#include "engine-api/Objects/Component.h"
#include "engine-api/Values/Ray.h"
#include "engine-api/Values/Vector2.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/ScriptName.h"

#include <cstdint>

namespace OndraEngine {

class Rigidbody2D : public Component {
    FERROX_CLASS(Rigidbody2D, Component)
public:
    Rigidbody2D() = default;
};

class Collider2D : public Behaviour {
    FERROX_CLASS(Collider2D, Behaviour)
public:
    Collider2D() = default;
    // Null when the collider sits on no rigid body.
    ferrox::Ref<Rigidbody2D> get_attachedRigidbody();
};

// One 2D hit (36 bytes, as the native side fills it); the collider by instance ID.
struct RaycastHit2D {
    Vector2 m_Centroid;
    Vector2 m_Point;
    Vector2 m_Normal;
    float m_Distance;
    float m_Fraction;
    std::int32_t m_ColliderInstanceID;

    Vector2 get_point() const { return m_Point; }
    Vector2 get_normal() const { return m_Normal; }
    float get_fraction() const { return m_Fraction; }
    ferrox::Ref<Collider2D> get_collider() const;
    ferrox::Ref<Rigidbody2D> get_rigidbody() const;
    // The rigid body's transform, else the collider's, else null.
    ferrox::Ref<Transform> get_transform() const;
};
FERROX_VALUE_TYPE(RaycastHit2D);
static_assert(sizeof(RaycastHit2D) == 36);

class Physics2D : public System::Object {
    FERROX_CLASS(Physics2D, System::Object)
public:
    Physics2D() = default;
    // The first hit (a zero record when nothing is hit); depths from minus to plus infinity.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance,
                                std::int32_t layerMask);
    static RaycastHit2D RaycastInDepth(Vector2 origin, Vector2 direction, float distance,
                                       std::int32_t layerMask, float minDepth, float maxDepth);
    static ferrox::ArrayRef<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                                     float distance, std::int32_t layerMask);
    // The number of 2D colliders the 3D ray crosses, written into `results` (at most its
    // length).
    static std::int32_t GetRayIntersectionNonAlloc(Ray ray, ferrox::ArrayRef<RaycastHit2D> results,
                                                   float distance, std::int32_t layerMask);
    // A collider containing the point (the lowest depth), or null.
    static ferrox::Ref<Collider2D> OverlapPoint(Vector2 point, std::int32_t layerMask);
};

void RegisterPhysics2DClasses(ferrox::Image& image);

} // namespace OndraEngine
