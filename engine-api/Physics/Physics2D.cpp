/*
 * Gives scripts raycasts, 3D-ray intersection and point overlap in the 2D physics world by
 * forwarding to native calls. Raycast is RaycastInDepth with unbounded depth, and RaycastAll and
 * OverlapPoint pass the same open range. Results take three routes: a record filled in place, a
 * new array whose count is taken over, or an array the caller supplies. Hits carry an instance ID,
 * from which the getters work outwards to the collider, its body and a transform.
 * RegisterPhysics2DClasses is called from RegisterPhysicsClasses.
 */
#include "engine-api/Physics/Physics2D.h"

#include "Core/Math/Vector2.h"
#include "Core/Math/Vector3.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

#include <limits>

namespace OndraEngine {

namespace {
namespace Physics2DCalls {
using Self = System::Object*;
using ferrox::InternalCall;

// Returns nothing, unlike the 3D raycast with its bool: the hit record in the last argument is the
// only sign of a hit, so callers have to look at its collider.
constinit InternalCall<void(const Vector2f*, const Vector2f*, float, std::int32_t, float, float,
                            void*)>
    s_Raycast{"OndraEngine.Physics2D::INTERNAL_CALL_Internal_Raycast(OndraEngine.Vector2&,"
              "OndraEngine.Vector2&,System.Single,System.Int32,System.Single,System.Single,"
              "OndraEngine.RaycastHit2D&)"};
constinit InternalCall<System::Array*(const Vector2f*, const Vector2f*, float, std::int32_t, float,
                                      float)>
    s_RaycastAll{"OndraEngine.Physics2D::INTERNAL_CALL_RaycastAll(OndraEngine.Vector2&,"
                 "OndraEngine.Vector2&,System.Single,System.Int32,System.Single,System.Single)"};
// The ray travels as an untyped pointer and the results as the caller's own array; only the number
// of hits comes back as the return value.
constinit InternalCall<std::int32_t(const void*, System::Array*, float, std::int32_t)>
    s_GetRayIntersectionNonAlloc{
        "OndraEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionNonAlloc(OndraEngine.Ray&,"
        "OndraEngine.RaycastHit2D[],System.Single,System.Int32)"};
constinit InternalCall<Self(const Vector2f*, std::int32_t, float, float)> s_OverlapPoint{
    "OndraEngine.Physics2D::INTERNAL_CALL_OverlapPoint(OndraEngine.Vector2&,System.Int32,"
    "System.Single,System.Single)"};
constinit InternalCall<Self(Self)> s_GetAttachedRigidbody{
    "OndraEngine.Collider2D::get_attachedRigidbody()"};
constinit InternalCall<Self(std::int32_t)> s_ColliderOfHit{
    "OndraEngine.RaycastHit2D::InternalGetCollider(System.Int32)"};
} // namespace Physics2DCalls

// Used as the open end of a depth range: no finite depth lies outside minus to plus infinity, so
// such a range filters nothing out.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Native reinterprets the pointer without converting, so the two vector types have to agree in
// layout; this checks the size part of that.
static_assert(sizeof(Vector2) == sizeof(Vector2f));
const Vector2f* Native(const Vector2* value) {
    return reinterpret_cast<const Vector2f*>(value);
}
} // namespace

ferrox::Ref<Rigidbody2D> Collider2D::get_attachedRigidbody() {
    return As<Rigidbody2D>(Physics2DCalls::s_GetAttachedRigidbody(this));
}

ferrox::Ref<Collider2D> RaycastHit2D::get_collider() const {
    return As<Collider2D>(Physics2DCalls::s_ColliderOfHit(m_ColliderInstanceID));
}
ferrox::Ref<Rigidbody2D> RaycastHit2D::get_rigidbody() const {
    // Held in a local so the collider that passes the test is the one asked for its body; a
    // destroyed collider yields null.
    ferrox::Ref<Collider2D> collider = get_collider();
    return Object::op_Implicit(collider.Get()) ? collider->get_attachedRigidbody() : nullptr;
}
ferrox::Ref<Transform> RaycastHit2D::get_transform() const {
    // The body comes first: when a collider belongs to a body on another game object, the result
    // is the body's transform, not the collider's own.
    if (ferrox::Ref<Rigidbody2D> body = get_rigidbody(); Object::op_Implicit(body.Get()))
        return body->get_transform();
    // Looks the collider up again, since get_rigidbody gives null both for a missing collider and
    // for one without a body.
    if (ferrox::Ref<Collider2D> collider = get_collider(); Object::op_Implicit(collider.Get()))
        return collider->get_transform();
    return nullptr;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                std::int32_t layerMask) {
    return RaycastInDepth(origin, direction, distance, layerMask, -kInfinity, kInfinity);
}
RaycastHit2D Physics2D::RaycastInDepth(Vector2 origin, Vector2 direction, float distance,
                                       std::int32_t layerMask, float minDepth, float maxDepth) {
    // Starts zeroed because the call reports through this record alone; a miss can then be
    // returned as a zero record.
    RaycastHit2D hit{};
    Physics2DCalls::s_Raycast(Native(&origin), Native(&direction), distance, layerMask, minDepth,
                              maxDepth, &hit);
    return hit;
}
ferrox::ArrayRef<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction,
                                                     float distance, std::int32_t layerMask) {
    // The body's new array comes with its count, which this reference takes over.
    ferrox::ObjectRef hits =
        ferrox::ObjectRef::Adopt(reinterpret_cast<System::Object*>(Physics2DCalls::s_RaycastAll(
            Native(&origin), Native(&direction), distance, layerMask, -kInfinity, kInfinity)));
    return ferrox::ArrayRef<RaycastHit2D>(static_cast<System::Array*>(hits.Get()));
}
std::int32_t Physics2D::GetRayIntersectionNonAlloc(Ray ray, ferrox::ArrayRef<RaycastHit2D> results,
                                                   float distance, std::int32_t layerMask) {
    // `ray` is this function's copy, so its address serves only for the call. The hits land in the
    // caller's array, which can be reused from call to call: with length 1 the result is at most
    // 1, however many colliders the ray crosses.
    return Physics2DCalls::s_GetRayIntersectionNonAlloc(&ray, results.Get(), distance, layerMask);
}
ferrox::Ref<Collider2D> Physics2D::OverlapPoint(Vector2 point, std::int32_t layerMask) {
    return As<Collider2D>(
        Physics2DCalls::s_OverlapPoint(Native(&point), layerMask, -kInfinity, kInfinity));
}

// The class has no methods to describe, and the cast to void keeps the unused `builder` from
// raising a warning.
FERROX_DESCRIBE(Rigidbody2D) {
    (void)builder;
}
FERROX_DESCRIBE(Collider2D) {
    FERROX_METHOD(builder, get_attachedRigidbody);
}
FERROX_DESCRIBE(Physics2D) {
    using ferrox::kMethodStatic;
    FERROX_METHOD(builder, Raycast, kMethodStatic);
    // Registered as a second "Raycast" beside the four-argument one; the two extra depth arguments
    // tell them apart.
    builder.Def<&Physics2D::RaycastInDepth>("Raycast", kMethodStatic);
    FERROX_METHOD(builder, RaycastAll, kMethodStatic);
    FERROX_METHOD(builder, GetRayIntersectionNonAlloc, kMethodStatic);
    FERROX_METHOD(builder, OverlapPoint, kMethodStatic);
}

void RegisterPhysics2DClasses(ferrox::Image& image) {
    using ferrox::ClassBuilder;
    const char* ns = "OndraEngine";
    ferrox::RegisterValueType<RaycastHit2D>(image, ns, [](ClassBuilder& b) {
        // The list covers the whole record: three vectors of 8 bytes and three 4-byte values, 24 +
        // 12 = 36.
        FERROX_VALUE_FIELD(b, RaycastHit2D, m_Centroid)
        FERROX_VALUE_FIELD(b, RaycastHit2D, m_Point)
        FERROX_VALUE_FIELD(b, RaycastHit2D, m_Normal)
        FERROX_VALUE_FIELD(b, RaycastHit2D, m_Distance)
        FERROX_VALUE_FIELD(b, RaycastHit2D, m_Fraction)
        FERROX_VALUE_FIELD(b, RaycastHit2D, m_ColliderInstanceID)
    });
    ferrox::RegisterClass<Rigidbody2D>(image, ns);
    ferrox::RegisterClass<Collider2D>(image, ns);
    ferrox::RegisterClass<Physics2D>(image, ns);
}

} // namespace OndraEngine
