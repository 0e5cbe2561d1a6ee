/*
 * Connects script calls on physics classes to the engine. Each binding turns its script arguments
 * into engine values, calls a component or a physics manager, and writes the result into script
 * memory or returns a wrapper. Ray hits carry their collider as an instance ID, which the
 * InternalGetCollider calls later turn back into an object. The functions are reached through the
 * kPhysicsCalls table, which the module description at the end has registered; the same
 * description installs the collision objects.
 */
#include "Physics/ScriptBindings/PhysicsBindings.h"

#include "Core/Log/LogMessage.h"
#include "Core/Modules/EngineModule.h"
#include "Ferrox/FerroxManager.h"
#include "Ferrox/FerroxModule.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Ferrox/InternalCallConventions.h"
#include "Ferrox/InternalCallRegistration.h"
#include "Ferrox/ScriptingWrappers.h"
#include "Physics/Collider.h"
#include "Physics/PhysicsManager.h"
#include "Physics/PhysicsModule.h"
#include "Physics/Rigidbody.h"
#include "Physics/ScriptBindings/CollisionObjects.h"
#include "Physics2D/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The hit as the script value type OndraEngine.RaycastHit lays it out. The collider is carried
// by instance ID: value-type array elements hold no counted references, and an ID cannot
// outlive its collider the way a bare pointer could.
struct ScriptRaycastHit {
    Vector3f point;
    Vector3f normal;
    std::int32_t faceID;
    float distance;
    Vector2f uv;
    std::int32_t colliderInstanceID;
};
// 12 + 12 + 4 + 4 + 8 + 4 = 44 bytes, without padding. RaycastAll compares this with the element
// size of the script class before it fills an array.
static_assert(sizeof(ScriptRaycastHit) == 44);

// Copies field by field, since the engine's hit holds a collider pointer where the script's holds
// an ID. A hit without a collider gets 0.
void ToScriptHit(const RaycastHit& hit, ScriptRaycastHit& out) {
    out.point = hit.point;
    out.normal = hit.normal;
    out.faceID = hit.faceID;
    out.distance = hit.distance;
    out.uv = hit.uv;
    out.colliderInstanceID = hit.collider != nullptr ? hit.collider->GetInstanceID() : 0;
}

// Directions this short cast nothing.
constexpr float kMinDirectionLength = 0.00001f;

// A null or destroyed receiver raises System.NullReferenceException.
template <class T> T& SelfOrRaise(ScriptingObjectPtr self) {
    // The reference can be formed without a null test because the conversion raises instead of
    // returning null.
    return *ScriptingObjectToOrRaise<T>(self);
}

// Script booleans arrive as 32-bit integers, and ScriptingBoolArgument converts them; the other
// boolean setters here do the same.
void Rigidbody_set_useGravity(ScriptingObjectPtr self, std::int32_t value) {
    SelfOrRaise<Rigidbody>(self).SetUseGravity(ScriptingBoolArgument(value));
}
void Rigidbody_set_isKinematic(ScriptingObjectPtr self, std::int32_t value) {
    SelfOrRaise<Rigidbody>(self).SetIsKinematic(ScriptingBoolArgument(value));
}

bool Collider_get_enabled(ScriptingObjectPtr self) {
    return SelfOrRaise<Collider>(self).GetEnabled();
}
void Collider_set_enabled(ScriptingObjectPtr self, std::int32_t value) {
    SelfOrRaise<Collider>(self).SetEnabled(ScriptingBoolArgument(value));
}
// Null when the collider belongs to no body, so scripts must expect that for static colliders.
ferrox::ObjectRef Collider_get_attachedRigidbody(ScriptingObjectPtr self) {
    Rigidbody* body = SelfOrRaise<Collider>(self).GetRigidbody();
    return ferrox::ObjectRef(body != nullptr ? GetScriptingWrapperForObject(body) : nullptr);
}
void Collider_set_isTrigger(ScriptingObjectPtr self, std::int32_t value) {
    SelfOrRaise<Collider>(self).SetIsTrigger(ScriptingBoolArgument(value));
}

// Vectors cross the script boundary by address: getters fill the caller's variable, setters read
// from it. A receiver that raises leaves the variable unwritten.
void BoxCollider_INTERNAL_get_center(ScriptingObjectPtr self, Vector3f* out) {
    *out = SelfOrRaise<BoxCollider>(self).GetCenter();
}
void BoxCollider_INTERNAL_set_center(ScriptingObjectPtr self, const Vector3f* value) {
    SelfOrRaise<BoxCollider>(self).SetCenter(*value);
}
void BoxCollider_INTERNAL_get_size(ScriptingObjectPtr self, Vector3f* out) {
    *out = SelfOrRaise<BoxCollider>(self).GetSize();
}
void BoxCollider_INTERNAL_set_size(ScriptingObjectPtr self, const Vector3f* value) {
    SelfOrRaise<BoxCollider>(self).SetSize(*value);
}

bool Physics_INTERNAL_CALL_Internal_Raycast(const Vector3f* origin, const Vector3f* direction,
                                            void* hitOut, float distance, std::int32_t layerMask) {
    // The script's RaycastHit variable, written in place.
    auto* hit = static_cast<ScriptRaycastHit*>(hitOut);
    // Cleared before the early returns, so after a miss the hit names no collider. Its other
    // fields keep what the caller had in them.
    hit->colliderInstanceID = 0;
    const float length = Magnitude(*direction);
    // Written as a negated comparison so that a NaN length is refused too, as NaN > x is false.
    if (!(length > kMinDirectionLength))
        return false;
    PhysicsManager* physics = GetPhysicsManagerPtr();
    RaycastHit found;
    if (physics == nullptr ||
        !physics->RaycastClosest(*origin, *direction / length, distance, found,
                                 static_cast<std::uint32_t>(layerMask)))
        return false;
    ToScriptHit(found, *hit);
    return true;
}

// Returns null only when the script class does not fit or the array cannot be made. A direction
// that is too short, or no physics manager, gives an empty array, which scripts can loop over.
ScriptingArrayPtr Physics_INTERNAL_CALL_RaycastAll(const Vector3f* origin,
                                                   const Vector3f* direction, float distance,
                                                   std::int32_t layerMask) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    ScriptingClassPtr hitClass =
        manager != nullptr ? manager->GetCommonClass("OndraEngine", "RaycastHit") : nullptr;
    // Elements are written as ScriptRaycastHit below, so a class of another size would have its
    // data misplaced.
    if (hitClass == nullptr ||
        ScriptingClassArrayElementSize(hitClass) != sizeof(ScriptRaycastHit)) {
        ONDRA_ERROR("RaycastAll: the script class OndraEngine.RaycastHit is missing or differs");
        return nullptr;
    }
    const float length = Magnitude(*direction);
    PhysicsManager* physics = GetPhysicsManagerPtr();
    // Points to the result vector that the manager returns by reference, so the hits are not
    // copied. It stays null when no ray was cast.
    const std::vector<RaycastHit>* hits = nullptr;
    if (length > kMinDirectionLength && physics != nullptr)
        hits = &physics->RaycastAll(*origin, *direction / length, distance,
                                    static_cast<std::uint32_t>(layerMask));
    const auto count = hits != nullptr ? static_cast<std::int32_t>(hits->size()) : 0;
    ScriptingArrayPtr array = CreateScriptingArray(hitClass, count);
    // The null test is part of the loop condition: if the array could not be made, the loop is
    // skipped and null is returned.
    for (std::int32_t i = 0; array != nullptr && i < count; ++i)
        ToScriptHit((*hits)[static_cast<std::size_t>(i)],
                    *static_cast<ScriptRaycastHit*>(
                        GetScriptingArrayElementPtr(array, i, sizeof(ScriptRaycastHit))));
    return array;
}

// The collider a script hit names; null for 0, a destroyed collider or another object.
ScriptingObjectPtr RaycastHit_InternalGetCollider(std::int32_t instanceID) {
    // The ID may be stale, so it is looked up at each call. The dynamic_cast passes a null result
    // through and rejects an object that is not a collider.
    Object* object = instanceID != 0 ? ResolveInstanceID(instanceID) : nullptr;
    auto* collider = dynamic_cast<Collider*>(object);
    return collider != nullptr ? GetScriptingWrapperForObject(collider) : nullptr;
}

// --- OndraEngine.Physics2D and OndraEngine.Collider2D ---

// The 2D hit as the script value type OndraEngine.RaycastHit2D lays it out; the collider by
// instance ID, as for 3D hits.
struct ScriptRaycastHit2D {
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance;
    float fraction;
    std::int32_t colliderInstanceID;
};
// Three 8-byte vectors, two floats and an ID: 24 + 8 + 4 = 36 bytes.
static_assert(sizeof(ScriptRaycastHit2D) == 36);

// The ray the script passes by reference: origin, then direction.
struct ScriptRay {
    Vector3f origin;
    Vector3f direction;
};

// The 2D counterpart of ToScriptHit, with the same rule that 0 means no collider.
void ToScriptHit2D(const RaycastHit2D& hit, ScriptRaycastHit2D& out) {
    out.centroid = hit.centroid;
    out.point = hit.point;
    out.normal = hit.normal;
    out.distance = hit.distance;
    out.fraction = hit.fraction;
    out.colliderInstanceID = hit.collider != nullptr ? hit.collider->GetInstanceID() : 0;
}

// Finds the script class for 2D hits and checks that its elements have the size written here. The
// call name is used only in the logged error; the caller has to stop on null.
ScriptingClassPtr RaycastHit2DClassOrLog(const char* call) {
    FerroxManager* manager = GetFerroxManagerOrNull();
    ScriptingClassPtr cls =
        manager != nullptr ? manager->GetCommonClass("OndraEngine", "RaycastHit2D") : nullptr;
    if (cls == nullptr || ScriptingClassArrayElementSize(cls) != sizeof(ScriptRaycastHit2D)) {
        ONDRA_ERROR_FORMAT("%s: the script class OndraEngine.RaycastHit2D is missing or differs",
                           call);
        return nullptr;
    }
    return cls;
}

// Leaves the hit as the caller filled it when nothing is hit.
void Physics2D_INTERNAL_CALL_Internal_Raycast(const Vector2f* origin, const Vector2f* direction,
                                              float distance, std::int32_t layerMask,
                                              float minDepth, float maxDepth, void* hitOut) {
    // No manager is treated like a miss: the caller's hit stays as it was.
    Physics2DManager* manager = GetPhysics2DManager();
    if (manager == nullptr)
        return;
    RaycastHit2D hit;
    // Asks for one hit at most, so a single local is enough room. The direction goes in as the
    // script gave it, and ToScriptHit2D runs only when the count is above zero.
    if (manager->Raycast(*origin, *direction, distance, static_cast<std::uint32_t>(layerMask),
                         minDepth, maxDepth, &hit, 1) > 0)
        ToScriptHit2D(hit, *static_cast<ScriptRaycastHit2D*>(hitOut));
}

// Null means the script class did not fit. Without a 2D manager the hit list stays empty and the
// script gets an array of length 0.
ScriptingArrayPtr Physics2D_INTERNAL_CALL_RaycastAll(const Vector2f* origin,
                                                     const Vector2f* direction, float distance,
                                                     std::int32_t layerMask, float minDepth,
                                                     float maxDepth) {
    ScriptingClassPtr cls = RaycastHit2DClassOrLog("RaycastAll");
    if (cls == nullptr)
        return nullptr;
    // Unlike the 3D call, the hits are gathered in a local vector that the manager fills.
    std::vector<RaycastHit2D> hits;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->RaycastAll(*origin, *direction, distance, static_cast<std::uint32_t>(layerMask),
                            minDepth, maxDepth, hits);
    const auto count = static_cast<std::int32_t>(hits.size());
    ScriptingArrayPtr array = CreateScriptingArray(cls, count);
    for (std::int32_t i = 0; array != nullptr && i < count; ++i)
        ToScriptHit2D(hits[static_cast<std::size_t>(i)],
                      *static_cast<ScriptRaycastHit2D*>(
                          GetScriptingArrayElementPtr(array, i, sizeof(ScriptRaycastHit2D))));
    return array;
}

// Fills an array that the script owns and returns how many elements were written. Elements past
// that count keep their old contents, so the script must go by the returned number.
std::int32_t Physics2D_INTERNAL_CALL_GetRayIntersectionNonAlloc(const void* rayIn,
                                                                ScriptingArrayPtr results,
                                                                float distance,
                                                                std::int32_t layerMask) {
    // A null array counts as having no room, so it ends the call just as an empty one does.
    const std::int32_t room = results != nullptr ? GetScriptingArrayLength(results) : 0;
    Physics2DManager* manager = GetPhysics2DManager();
    if (room == 0 || manager == nullptr)
        return 0;
    const auto& ray = *static_cast<const ScriptRay*>(rayIn);
    // Only the script side is spared an allocation; the full list of hits is still collected here
    // first.
    std::vector<RaycastHit2D> hits;
    manager->GetRayIntersectionAll(ray.origin, ray.direction, distance,
                                   static_cast<std::uint32_t>(layerMask), hits);
    // Hits beyond the array's length are dropped: 5 hits and room for 3 return 3, and 2 hits with
    // the same room return 2.
    const std::int32_t count = std::min(room, static_cast<std::int32_t>(hits.size()));
    for (std::int32_t i = 0; i < count; ++i)
        ToScriptHit2D(hits[static_cast<std::size_t>(i)],
                      *static_cast<ScriptRaycastHit2D*>(
                          GetScriptingArrayElementPtr(results, i, sizeof(ScriptRaycastHit2D))));
    return count;
}

// Gives the wrapper of the collider found at the point, or null both when there is none and when
// no 2D manager exists.
ScriptingObjectPtr Physics2D_INTERNAL_CALL_OverlapPoint(const Vector2f* point,
                                                        std::int32_t layerMask, float minDepth,
                                                        float maxDepth) {
    Physics2DManager* manager = GetPhysics2DManager();
    Collider2D* found = manager != nullptr
                            ? manager->OverlapPoint(*point, static_cast<std::uint32_t>(layerMask),
                                                    minDepth, maxDepth)
                            : nullptr;
    return found != nullptr ? GetScriptingWrapperForObject(found) : nullptr;
}

// A null or destroyed collider raises, whereas a live collider without a body gives null.
ScriptingObjectPtr Collider2D_get_attachedRigidbody(ScriptingObjectPtr self) {
    Rigidbody2D* body = SelfOrRaise<Collider2D>(self).GetAttachedRigidbody();
    return body != nullptr ? GetScriptingWrapperForObject(body) : nullptr;
}

// The 2D collider a script hit names; null for 0, a destroyed collider or another object.
ScriptingObjectPtr RaycastHit2D_InternalGetCollider(std::int32_t instanceID) {
    // Works like the 3D lookup but accepts only 2D colliders, so the ID of a 3D collider gives
    // null here.
    Object* object = instanceID != 0 ? ResolveInstanceID(instanceID) : nullptr;
    auto* collider = dynamic_cast<Collider2D*>(object);
    return collider != nullptr ? GetScriptingWrapperForObject(collider) : nullptr;
}

// Pairs each script method's full name with its function. The name is plain text that the compiler
// cannot check against the script class, so a renamed method must be changed here too, and a new
// binding cannot be called until it has an entry.
const InternalCallEntry kPhysicsCalls[] = {
    InternalCallEntry("OndraEngine.Physics::INTERNAL_CALL_Internal_Raycast",
                      &Physics_INTERNAL_CALL_Internal_Raycast),
    InternalCallEntry("OndraEngine.Physics::INTERNAL_CALL_RaycastAll",
                      &Physics_INTERNAL_CALL_RaycastAll),
    InternalCallEntry("OndraEngine.RaycastHit::InternalGetCollider",
                      &RaycastHit_InternalGetCollider),
    InternalCallEntry("OndraEngine.Physics2D::INTERNAL_CALL_Internal_Raycast",
                      &Physics2D_INTERNAL_CALL_Internal_Raycast),
    InternalCallEntry("OndraEngine.Physics2D::INTERNAL_CALL_RaycastAll",
                      &Physics2D_INTERNAL_CALL_RaycastAll),
    InternalCallEntry("OndraEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionNonAlloc",
                      &Physics2D_INTERNAL_CALL_GetRayIntersectionNonAlloc),
    InternalCallEntry("OndraEngine.Physics2D::INTERNAL_CALL_OverlapPoint",
                      &Physics2D_INTERNAL_CALL_OverlapPoint),
    InternalCallEntry("OndraEngine.Collider2D::get_attachedRigidbody",
                      &Collider2D_get_attachedRigidbody),
    InternalCallEntry("OndraEngine.RaycastHit2D::InternalGetCollider",
                      &RaycastHit2D_InternalGetCollider),
    InternalCallEntry("OndraEngine.Rigidbody::set_useGravity", &Rigidbody_set_useGravity),
    InternalCallEntry("OndraEngine.Rigidbody::set_isKinematic", &Rigidbody_set_isKinematic),
    InternalCallEntry("OndraEngine.Collider::get_enabled", &Collider_get_enabled),
    InternalCallEntry("OndraEngine.Collider::set_enabled", &Collider_set_enabled),
    InternalCallEntry("OndraEngine.Collider::get_attachedRigidbody",
                      &Collider_get_attachedRigidbody),
    InternalCallEntry("OndraEngine.Collider::set_isTrigger", &Collider_set_isTrigger),
    InternalCallEntry("OndraEngine.BoxCollider::INTERNAL_get_center",
                      &BoxCollider_INTERNAL_get_center),
    InternalCallEntry("OndraEngine.BoxCollider::INTERNAL_set_center",
                      &BoxCollider_INTERNAL_set_center),
    InternalCallEntry("OndraEngine.BoxCollider::INTERNAL_set_size", &BoxCollider_INTERNAL_set_size),
    InternalCallEntry("OndraEngine.BoxCollider::INTERNAL_get_size", &BoxCollider_INTERNAL_get_size),
};

// Adds RegisterPhysicsBindings to the list of registrations instead of running it, so the calls
// are registered when that list is worked through.
void AddPhysicsBindings() {
    AddInternalCallRegistration(&RegisterPhysicsBindings);
}

} // namespace

// The span views a table with static lifetime, so callers may keep it.
std::span<const InternalCallEntry> PhysicsInternalCalls() {
    return kPhysicsCalls;
}

void RegisterPhysicsBindings() {
    RegisterInternalCalls(kPhysicsCalls);
}

// Describes the bindings as an engine module that names the physics and script modules as its
// needs. Both locals are static because the description refers to the needs array and is itself
// returned by reference; they are built on the first call and shared by later ones.
const EngineModule& PhysicsBindingsModule() {
    static const EngineModuleAccessor needs[] = {&PhysicsModule, &FerroxModule};
    static const EngineModule module{.name = "physics-bindings",
                                     .needs = needs,
                                     .registerClasses = &AddPhysicsBindings,
                                     .init = &InstallCollisionObjects,
                                     .shutdown = &UninstallCollisionObjects};
    return module;
}
