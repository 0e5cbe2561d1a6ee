/*
 * Resolves the instance IDs in contact records to colliders and picks the component that answers
 * for the other party of a collision. Contact records hold plain integers, so their collider
 * getters make an internal call when asked, while the collision objects hold references and go
 * through Party. The description blocks and RegisterCollisionClasses then expose the fields and
 * getters to scripts; RegisterPhysicsClasses triggers that registration.
 */
#include "engine-api/Physics/Collision.h"

#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace CollisionCalls {
using Self = System::Object*;
using ferrox::InternalCall;
// The hits' instance-ID lookups serve the contacts too.
constinit InternalCall<Self(std::int32_t)> s_Collider{
    "OndraEngine.RaycastHit::InternalGetCollider(System.Int32)"};
constinit InternalCall<Self(std::int32_t)> s_Collider2D{
    "OndraEngine.RaycastHit2D::InternalGetCollider(System.Int32)"};
} // namespace CollisionCalls

// The component whose transform and game object stand for the other party: its body when it
// has one, else its collider; null when both are gone.
template <class Body, class Shape> Component* Party(Body* body, Shape* collider) {
    // The test is op_Implicit and not a pointer comparison, so a body that is gone falls through
    // to the collider even if its reference is still set.
    if (Object::op_Implicit(body))
        return body;
    if (Object::op_Implicit(collider))
        return collider;
    return nullptr;
}
} // namespace

ferrox::Ref<Collider> ContactPoint::get_thisCollider() const {
    // Nothing is cached: the same contact can give a collider now and null once that collider is
    // destroyed.
    return As<Collider>(CollisionCalls::s_Collider(m_ThisColliderInstanceID));
}
ferrox::Ref<Collider> ContactPoint::get_otherCollider() const {
    return As<Collider>(CollisionCalls::s_Collider(m_OtherColliderInstanceID));
}

ferrox::Ref<Transform> Collision::get_transform() {
    // The raw pointer is borrowed from the two fields, which go on holding their references while
    // it is used.
    Component* party = Party(m_Rigidbody.Get(), m_Collider.Get());
    return party != nullptr ? party->get_transform() : nullptr;
}
ferrox::Ref<GameObject> Collision::get_gameObject() {
    Component* party = Party(m_Rigidbody.Get(), m_Collider.Get());
    return party != nullptr ? party->get_gameObject() : nullptr;
}

ferrox::Ref<Collider2D> ContactPoint2D::get_collider() const {
    return As<Collider2D>(CollisionCalls::s_Collider2D(m_ColliderInstanceID));
}
ferrox::Ref<Collider2D> ContactPoint2D::get_otherCollider() const {
    // The roles are the reverse of the 3D contact: here the "other" ID is the receiver's own
    // collider, there it is the one touched.
    return As<Collider2D>(CollisionCalls::s_Collider2D(m_OtherColliderInstanceID));
}

ferrox::Ref<Transform> Collision2D::get_transform() {
    Component* party = Party(m_Rigidbody.Get(), m_Collider.Get());
    return party != nullptr ? party->get_transform() : nullptr;
}
ferrox::Ref<GameObject> Collision2D::get_gameObject() {
    Component* party = Party(m_Rigidbody.Get(), m_Collider.Get());
    return party != nullptr ? party->get_gameObject() : nullptr;
}

FERROX_DESCRIBE(Collision) {
    // Expands the same list that declares the members in the class, so a field added there is
    // declared and registered together.
    ONDRA_COLLISION_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_relativeVelocity);
    FERROX_METHOD(builder, get_rigidbody);
    FERROX_METHOD(builder, get_collider);
    FERROX_METHOD(builder, get_transform);
    FERROX_METHOD(builder, get_gameObject);
    FERROX_METHOD(builder, get_contacts);
}
FERROX_DESCRIBE(Collision2D) {
    ONDRA_COLLISION2D_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, get_rigidbody);
    FERROX_METHOD(builder, get_collider);
    FERROX_METHOD(builder, get_transform);
    FERROX_METHOD(builder, get_gameObject);
    FERROX_METHOD(builder, get_contacts);
    FERROX_METHOD(builder, get_relativeVelocity);
}

void RegisterCollisionClasses(ferrox::Image& image) {
    using ferrox::ClassBuilder;
    const char* ns = "OndraEngine";
    ferrox::RegisterValueType<ContactPoint>(image, ns, [](ClassBuilder& b) {
        // Unlike the class fields, these are listed by hand, so a new struct member needs its own
        // line. The size assertion (12 + 12 + 4 + 4 = 32) notices a changed size, not a missing
        // entry.
        FERROX_VALUE_FIELD(b, ContactPoint, m_Point)
        FERROX_VALUE_FIELD(b, ContactPoint, m_Normal)
        FERROX_VALUE_FIELD(b, ContactPoint, m_ThisColliderInstanceID)
        FERROX_VALUE_FIELD(b, ContactPoint, m_OtherColliderInstanceID)
    });
    ferrox::RegisterValueType<ContactPoint2D>(image, ns, [](ClassBuilder& b) {
        FERROX_VALUE_FIELD(b, ContactPoint2D, m_Point)
        FERROX_VALUE_FIELD(b, ContactPoint2D, m_Normal)
        FERROX_VALUE_FIELD(b, ContactPoint2D, m_ColliderInstanceID)
        FERROX_VALUE_FIELD(b, ContactPoint2D, m_OtherColliderInstanceID)
    });
    ferrox::RegisterClass<Collision>(image, ns);
    ferrox::RegisterClass<Collision2D>(image, ns);
}

} // namespace OndraEngine
