// OndraEngine.Collision, OndraEngine.ContactPoint, OndraEngine.Collision2D and
// OndraEngine.ContactPoint2D: what the collision messages ("OnCollisionEnter" and the rest, in 3D
// and 2D) hand a script, as the engine fills them for the receiver. The body and collider are
// the other party's; each contact's normal points towards the receiver.
#pragma once

#include "engine-api/Physics/Physics.h"
#include "engine-api/Physics/Physics2D.h"
#include "engine-api/Values/Vector2.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/ScriptName.h"

#include <cstdint>

namespace OndraEngine {

class GameObject;
class Transform;

// One contact (32 bytes, as the native side fills it). The colliders are held by instance ID:
// value-type array elements hold no counted references.
struct ContactPoint {
    Vector3 m_Point;
    Vector3 m_Normal;
    std::int32_t m_ThisColliderInstanceID;
    std::int32_t m_OtherColliderInstanceID;

    Vector3 get_point() const { return m_Point; }
    Vector3 get_normal() const { return m_Normal; }
    // The receiver's collider and the one it touched; null once destroyed.
    ferrox::Ref<Collider> get_thisCollider() const;
    ferrox::Ref<Collider> get_otherCollider() const;
};
FERROX_VALUE_TYPE(ContactPoint);
static_assert(sizeof(ContactPoint) == 32);

class Collision : public System::Object {
    FERROX_CLASS(Collision, System::Object)
public:
#define ONDRA_COLLISION_FIELDS(F)                                                                  \
    F(::OndraEngine::Vector3, m_RelativeVelocity, ::ferrox::kFieldPrivate)                         \
    F(ferrox::Ref<::OndraEngine::Rigidbody>, m_Rigidbody, ::ferrox::kFieldPrivate)                 \
    F(ferrox::Ref<::OndraEngine::Collider>, m_Collider, ::ferrox::kFieldPrivate)                   \
    F(ferrox::ArrayRef<::OndraEngine::ContactPoint>, m_Contacts, ::ferrox::kFieldPrivate)
    ONDRA_COLLISION_FIELDS(FERROX_DECLARE_FIELD)

    Collision() = default;
    Vector3 get_relativeVelocity() {
        return m_RelativeVelocity;
    }
    // The other party's body (null when it has none) and collider.
    ferrox::Ref<Rigidbody> get_rigidbody() {
        return m_Rigidbody;
    }
    ferrox::Ref<Collider> get_collider() {
        return m_Collider;
    }
    // The body's transform and game object, else the collider's; null when both are gone.
    ferrox::Ref<Transform> get_transform();
    ferrox::Ref<GameObject> get_gameObject();
    ferrox::ArrayRef<ContactPoint> get_contacts() {
        return m_Contacts;
    }
};

// One 2D contact (24 bytes, as the native side fills it); colliders by instance ID.
struct ContactPoint2D {
    Vector2 m_Point;
    Vector2 m_Normal;
    std::int32_t m_ColliderInstanceID;
    std::int32_t m_OtherColliderInstanceID;

    Vector2 get_point() const { return m_Point; }
    Vector2 get_normal() const { return m_Normal; }
    // The other party's collider and the receiver's; null once destroyed.
    ferrox::Ref<Collider2D> get_collider() const;
    ferrox::Ref<Collider2D> get_otherCollider() const;
};
FERROX_VALUE_TYPE(ContactPoint2D);
static_assert(sizeof(ContactPoint2D) == 24);

class Collision2D : public System::Object {
    FERROX_CLASS(Collision2D, System::Object)
public:
#define ONDRA_COLLISION2D_FIELDS(F)                                                                \
    F(ferrox::Ref<::OndraEngine::Rigidbody2D>, m_Rigidbody, ::ferrox::kFieldPrivate)               \
    F(ferrox::Ref<::OndraEngine::Collider2D>, m_Collider, ::ferrox::kFieldPrivate)                 \
    F(ferrox::ArrayRef<::OndraEngine::ContactPoint2D>, m_Contacts, ::ferrox::kFieldPrivate)        \
    F(::OndraEngine::Vector2, m_RelativeVelocity, ::ferrox::kFieldPrivate)
    ONDRA_COLLISION2D_FIELDS(FERROX_DECLARE_FIELD)

    Collision2D() = default;
    ferrox::Ref<Rigidbody2D> get_rigidbody() {
        return m_Rigidbody;
    }
    ferrox::Ref<Collider2D> get_collider() {
        return m_Collider;
    }
    ferrox::Ref<Transform> get_transform();
    ferrox::Ref<GameObject> get_gameObject();
    ferrox::ArrayRef<ContactPoint2D> get_contacts() {
        return m_Contacts;
    }
    Vector2 get_relativeVelocity() {
        return m_RelativeVelocity;
    }
};

void RegisterCollisionClasses(ferrox::Image& image);

} // namespace OndraEngine
