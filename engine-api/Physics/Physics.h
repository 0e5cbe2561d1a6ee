// OndraEngine.Physics, OndraEngine.RaycastHit and the collider and rigid-body handles scripts
// reach through them: raycasts into the 3D physics scene.
#pragma once

#include "engine-api/Objects/Component.h"
#include "engine-api/Values/Ray.h"
#include "engine-api/Values/Vector2.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/ScriptName.h"

#include <cstdint>

namespace OndraEngine {

class Rigidbody : public Component {
    FERROX_CLASS(Rigidbody, Component)
public:
    Rigidbody() = default;
    void set_useGravity(bool value);
    void set_isKinematic(bool value);
};

class Collider : public Component {
    FERROX_CLASS(Collider, Component)
public:
    Collider() = default;
    bool get_enabled();
    void set_enabled(bool value);
    void set_isTrigger(bool value);
    // Null when the collider has no body.
    ferrox::Ref<Rigidbody> get_attachedRigidbody();
};

class BoxCollider : public Collider {
    FERROX_CLASS(BoxCollider, Collider)
public:
    BoxCollider() = default;
    Vector3 get_center();
    void set_center(Vector3 value);
    Vector3 get_size();
    void set_size(Vector3 value);
};

// One hit (44 bytes, as the native side fills it). The collider is held by instance ID, so a
// hit kept past its collider's destruction answers null.
struct RaycastHit {
    Vector3 m_Point;
    Vector3 m_Normal;
    std::int32_t m_FaceID;
    float m_Distance;
    Vector2 m_UV;
    std::int32_t m_ColliderInstanceID;

    Vector3 get_point() const { return m_Point; }
    void set_point(Vector3 value) { m_Point = value; }
    Vector3 get_normal() const { return m_Normal; }
    void set_normal(Vector3 value) { m_Normal = value; }
    float get_distance() const { return m_Distance; }
    void set_distance(float value) { m_Distance = value; }
    ferrox::Ref<Collider> get_collider() const;
    // The collider's attached body, or null.
    ferrox::Ref<Rigidbody> get_rigidbody() const;
};
FERROX_VALUE_TYPE(RaycastHit);
static_assert(sizeof(RaycastHit) == 44);

class Physics : public System::Object {
    FERROX_CLASS(Physics, System::Object)
public:
    Physics() = default;
    // Whether a collider on the masked layers lies within `distance` along the ray; the
    // nearest hit goes to `hitInfo`.
    static bool Raycast(Ray ray, RaycastHit* hitInfo, float distance, std::int32_t layerMask);
    static bool RaycastFrom(Vector3 origin, Vector3 direction, RaycastHit* hitInfo, float distance,
                            std::int32_t layerMask);
    static bool Internal_Raycast(Vector3 origin, Vector3 direction, RaycastHit* hitInfo,
                                 float distance, std::int32_t layerMask);
    // Every hit along the ray.
    static ferrox::ArrayRef<RaycastHit> RaycastAll(Ray ray, float distance, std::int32_t layerMask);
    static ferrox::ArrayRef<RaycastHit> RaycastAllFrom(Vector3 origin, Vector3 direction,
                                                       float distance, std::int32_t layermask);
};

// Registers these classes into the engine's script image.
void RegisterPhysicsClasses(ferrox::Image& image);

} // namespace OndraEngine
