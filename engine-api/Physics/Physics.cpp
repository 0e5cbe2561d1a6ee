/*
 * Carries script calls on bodies, colliders and 3D raycasts over to the engine's native functions.
 * The wrappers pass `this`, or pointers to their own copies of the vectors, through InternalCall
 * objects that name their target by script signature. The ray overloads unpack the ray and end in
 * Internal_Raycast or RaycastAllFrom, so each native raycast is called from one place. A hit
 * stores only an instance ID, from which its getters find the collider and then the body on
 * demand. RegisterPhysicsClasses registers these types and also sets off registration of the 2D,
 * collision and mouse-event classes.
 */
#include "engine-api/Physics/Physics.h"

#include "engine-api/Physics/Collision.h"
#include "engine-api/Physics/Physics2D.h"
#include "engine-api/Physics/SendMouseEvents.h"

#include "Core/Math/Vector3.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"
#include "ferrox/runtime/MethodThunk.h"

namespace OndraEngine {

namespace {
namespace PhysicsCalls {
using Self = System::Object*;
using ferrox::InternalCall;
using ferrox::ObjectRef;

// Boolean arguments cross this boundary as 32-bit integers, which is why the setters below turn
// them into 1 or 0; boolean results come back as bool.
constinit InternalCall<void(Self, std::int32_t)> s_SetUseGravity{
    "OndraEngine.Rigidbody::set_useGravity(System.Boolean)"};
constinit InternalCall<void(Self, std::int32_t)> s_SetIsKinematic{
    "OndraEngine.Rigidbody::set_isKinematic(System.Boolean)"};
constinit InternalCall<bool(Self)> s_GetEnabled{"OndraEngine.Collider::get_enabled()"};
constinit InternalCall<void(Self, std::int32_t)> s_SetEnabled{
    "OndraEngine.Collider::set_enabled(System.Boolean)"};
constinit InternalCall<void(Self, std::int32_t)> s_SetIsTrigger{
    "OndraEngine.Collider::set_isTrigger(System.Boolean)"};
constinit InternalCall<ObjectRef(Self)> s_GetAttachedRigidbody{
    "OndraEngine.Collider::get_attachedRigidbody()"};
constinit InternalCall<void(Self, Vector3f*)> s_GetCenter{
    "OndraEngine.BoxCollider::INTERNAL_get_center(OndraEngine.Vector3&)"};
constinit InternalCall<void(Self, const Vector3f*)> s_SetCenter{
    "OndraEngine.BoxCollider::INTERNAL_set_center(OndraEngine.Vector3&)"};
constinit InternalCall<void(Self, Vector3f*)> s_GetSize{
    "OndraEngine.BoxCollider::INTERNAL_get_size(OndraEngine.Vector3&)"};
constinit InternalCall<void(Self, const Vector3f*)> s_SetSize{
    "OndraEngine.BoxCollider::INTERNAL_set_size(OndraEngine.Vector3&)"};
// The text gives the script signature and the template argument the native one. They have to
// change together: `&` becomes a pointer, System.Single a float and System.Int32 an std::int32_t.
constinit InternalCall<bool(const Vector3f*, const Vector3f*, void*, float, std::int32_t)>
    s_Raycast{"OndraEngine.Physics::INTERNAL_CALL_Internal_Raycast(OndraEngine.Vector3&,"
              "OndraEngine.Vector3&,OndraEngine.RaycastHit&,System.Single,System.Int32)"};
constinit InternalCall<System::Array*(const Vector3f*, const Vector3f*, float, std::int32_t)>
    s_RaycastAll{"OndraEngine.Physics::INTERNAL_CALL_RaycastAll(OndraEngine.Vector3&,"
                 "OndraEngine.Vector3&,System.Single,System.Int32)"};
constinit InternalCall<Self(std::int32_t)> s_ColliderOfHit{
    "OndraEngine.RaycastHit::InternalGetCollider(System.Int32)"};
} // namespace PhysicsCalls

// Native only relabels a pointer and converts nothing, so both vector types must have the same
// layout. The assertion stops the build on a size difference but would not notice reordered
// members.
static_assert(sizeof(Vector3) == sizeof(Vector3f));
Vector3f* Native(Vector3* value) {
    return reinterpret_cast<Vector3f*>(value);
}
} // namespace

void Rigidbody::set_useGravity(bool value) {
    PhysicsCalls::s_SetUseGravity(this, value ? 1 : 0);
}
void Rigidbody::set_isKinematic(bool value) {
    PhysicsCalls::s_SetIsKinematic(this, value ? 1 : 0);
}

bool Collider::get_enabled() {
    return PhysicsCalls::s_GetEnabled(this);
}
void Collider::set_enabled(bool value) {
    PhysicsCalls::s_SetEnabled(this, value ? 1 : 0);
}
void Collider::set_isTrigger(bool value) {
    PhysicsCalls::s_SetIsTrigger(this, value ? 1 : 0);
}
ferrox::Ref<Rigidbody> Collider::get_attachedRigidbody() {
    // The call returns an ObjectRef, not a raw pointer like the collider lookup. That temporary
    // lives to the end of the full expression, so the object is still held while As works on it.
    return As<Rigidbody>(PhysicsCalls::s_GetAttachedRigidbody(this).Get());
}

Vector3 BoxCollider::get_center() {
    // Serves as the out-parameter: the result comes back through the pointer, not as a return
    // value.
    Vector3 value{};
    PhysicsCalls::s_GetCenter(this, Native(&value));
    return value;
}
void BoxCollider::set_center(Vector3 value) {
    // `value` is a by-value parameter, so the call receives the address of this frame's copy,
    // which is valid only until the setter returns.
    PhysicsCalls::s_SetCenter(this, Native(&value));
}
Vector3 BoxCollider::get_size() {
    Vector3 value{};
    PhysicsCalls::s_GetSize(this, Native(&value));
    return value;
}
void BoxCollider::set_size(Vector3 value) {
    PhysicsCalls::s_SetSize(this, Native(&value));
}

ferrox::Ref<Collider> RaycastHit::get_collider() const {
    return As<Collider>(PhysicsCalls::s_ColliderOfHit(m_ColliderInstanceID));
}
ferrox::Ref<Rigidbody> RaycastHit::get_rigidbody() const {
    // The collider is looked up once and held, so the test and the use concern the same object. If
    // it is gone, the answer is null and no body is asked for.
    ferrox::Ref<Collider> collider = get_collider();
    return Object::op_Implicit(collider.Get()) ? collider->get_attachedRigidbody() : nullptr;
}

bool Physics::Raycast(Ray ray, RaycastHit* hitInfo, float distance, std::int32_t layerMask) {
    return Internal_Raycast(ray.m_Origin, ray.m_Direction, hitInfo, distance, layerMask);
}
bool Physics::RaycastFrom(Vector3 origin, Vector3 direction, RaycastHit* hitInfo, float distance,
                          std::int32_t layerMask) {
    return Internal_Raycast(origin, direction, hitInfo, distance, layerMask);
}
bool Physics::Internal_Raycast(Vector3 origin, Vector3 direction, RaycastHit* hitInfo,
                               float distance, std::int32_t layerMask) {
    // The vector addresses point at this function's own parameters and hold good only during the
    // call. `hitInfo` is handed on as it came, neither cleared nor checked here, so a caller that
    // wants a known value after a miss sets it first, as DoSendMouseEvents does with `RaycastHit
    // hit{}`.
    return PhysicsCalls::s_Raycast(Native(&origin), Native(&direction), hitInfo, distance,
                                   layerMask);
}

ferrox::ArrayRef<RaycastHit> Physics::RaycastAll(Ray ray, float distance, std::int32_t layerMask) {
    return RaycastAllFrom(ray.m_Origin, ray.m_Direction, distance, layerMask);
}
ferrox::ArrayRef<RaycastHit> Physics::RaycastAllFrom(Vector3 origin, Vector3 direction,
                                                     float distance, std::int32_t layermask) {
    // The body's new array comes with its count, which this reference takes over.
    ferrox::ObjectRef hits = ferrox::ObjectRef::Adopt(reinterpret_cast<System::Object*>(
        PhysicsCalls::s_RaycastAll(Native(&origin), Native(&direction), distance, layermask)));
    // The returned reference is built while `hits` still holds the array; `hits` is destroyed only
    // afterwards, so the array cannot vanish in between.
    return ferrox::ArrayRef<RaycastHit>(static_cast<System::Array*>(hits.Get()));
}

FERROX_DESCRIBE(Rigidbody) {
    FERROX_METHOD(builder, set_useGravity);
    FERROX_METHOD(builder, set_isKinematic);
}
FERROX_DESCRIBE(Collider) {
    FERROX_METHOD(builder, get_enabled);
    FERROX_METHOD(builder, set_enabled);
    FERROX_METHOD(builder, set_isTrigger);
    FERROX_METHOD(builder, get_attachedRigidbody);
}
FERROX_DESCRIBE(BoxCollider) {
    FERROX_METHOD(builder, get_center);
    FERROX_METHOD(builder, set_center);
    FERROX_METHOD(builder, get_size);
    FERROX_METHOD(builder, set_size);
}
FERROX_DESCRIBE(Physics) {
    using ferrox::kMethodStatic;
    FERROX_METHOD(builder, Raycast, kMethodStatic);
    // Scripts see this under the same name as the version taking a Ray. The separate C++ name lets
    // the member pointer in the template argument denote exactly one function. RaycastAllFrom
    // below works the same way.
    builder.Def<&Physics::RaycastFrom>("Raycast", kMethodStatic);
    FERROX_METHOD(builder, Internal_Raycast, kMethodStatic);
    FERROX_METHOD(builder, RaycastAll, kMethodStatic);
    builder.Def<&Physics::RaycastAllFrom>("RaycastAll", kMethodStatic);
}

void RegisterPhysicsClasses(ferrox::Image& image) {
    using ferrox::ClassBuilder;
    const char* ns = "OndraEngine";
    ferrox::RegisterValueType<RaycastHit>(image, ns, [](ClassBuilder& b) {
        // Every member of the struct is listed, in declaration order; together they make up the
        // asserted size: 12 + 12 + 4 + 4 + 8 + 4 = 44 bytes.
        FERROX_VALUE_FIELD(b, RaycastHit, m_Point)
        FERROX_VALUE_FIELD(b, RaycastHit, m_Normal)
        FERROX_VALUE_FIELD(b, RaycastHit, m_FaceID)
        FERROX_VALUE_FIELD(b, RaycastHit, m_Distance)
        FERROX_VALUE_FIELD(b, RaycastHit, m_UV)
        FERROX_VALUE_FIELD(b, RaycastHit, m_ColliderInstanceID)
    });
    ferrox::RegisterClass<Rigidbody>(image, ns);
    ferrox::RegisterClass<Collider>(image, ns);
    ferrox::RegisterClass<BoxCollider>(image, ns);
    ferrox::RegisterClass<Physics>(image, ns);
    RegisterPhysics2DClasses(image);
    RegisterCollisionClasses(image);
    RegisterSendMouseEventsClasses(image);
}

} // namespace OndraEngine
