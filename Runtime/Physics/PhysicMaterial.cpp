/*
 * Holds friction and bounce settings and passes changes on to the colliders that use them. Each
 * setter stores its value and calls ApplyToColliders, which walks the colliders naming this
 * material and then, if this is the manager's default, those that fall back on it. In the other
 * direction, ResolveColliderMaterial turns a collider's material ID into kit values, trying its
 * own material, then the default, then the kit's initial values. HasValidKitDescription decides in
 * both directions whether a material counts, so the two stay in agreement.
 */
#include "Physics/PhysicMaterial.h"
#include "Core/Math/FiniteValues.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Physics/Collider.h"
#include "Physics/PhysicsManager.h"
#include "Serialize/TransferMacros.h"
#include "physics/PhysicsKit.h"

#include <algorithm>
#include <vector>

PhysicMaterial::PhysicMaterial(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode) {}

void PhysicMaterial::RegisterClass() {
    // The base record must exist before this class names it as its parent, and the test keeps it
    // from being registered twice.
    if (FindClassRecord(ClassID_NamedObject) == nullptr)
        NamedObject::RegisterClass();
    ::RegisterClass(kClassID, ClassID_NamedObject, "PhysicMaterial", sizeof(PhysicMaterial),
                    &ProduceObject<PhysicMaterial>, false);
}

void PhysicMaterial::Reset() {
    NamedObject::Reset();
    m_FrictionDirection2 = Vector3f(0, 0, 0);
    m_FrictionCombine = 0;
    m_BounceCombine = 0;
    m_DynamicFriction = 0.4f;
    m_StaticFriction = 0.4f;
    m_Bounciness = 0.0f;
    m_DynamicFriction2 = 0.0f;
    m_StaticFriction2 = 0.0f;
}

template <class TransferFunction> void PhysicMaterial::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_DynamicFriction, "dynamicFriction");
    transfer.Transfer(m_StaticFriction, "staticFriction");
    transfer.Transfer(m_Bounciness, "bounciness");
    transfer.Transfer(m_FrictionCombine, "frictionCombine");
    transfer.Transfer(m_BounceCombine, "bounceCombine");
    // Only transfers with EndArrayTransfer get a named node around the vector. The three floats go
    // through in the same order either way, so the data layout does not change.
    constexpr bool kTree = requires {
        transfer.EndArrayTransfer();
    };
    if constexpr (kTree)
        transfer.BeginTransfer("frictionDirection2", "Vector3f", &m_FrictionDirection2, 0);
    transfer.Transfer(m_FrictionDirection2.x, "x");
    transfer.Transfer(m_FrictionDirection2.y, "y");
    transfer.Transfer(m_FrictionDirection2.z, "z");
    if constexpr (kTree)
        transfer.EndTransfer();
    transfer.Transfer(m_DynamicFriction2, "dynamicFriction2");
    transfer.Transfer(m_StaticFriction2, "staticFriction2");
}

IMPLEMENT_OBJECT_SERIALIZE(PhysicMaterial)

void PhysicMaterial::AwakeFromLoad(AwakeFromLoadMode mode) {
    NamedObject::AwakeFromLoad(mode);
    ApplyToColliders();
}

void PhysicMaterial::SetDynamicFriction(float value) {
    // A NaN or infinite value is dropped and the old one stays. A negative one is stored, but
    // HasValidKitDescription then rejects the material and its users resolve to the default.
    if (!IsFiniteValue(value))
        return;
    m_DynamicFriction = value;
    ApplyToColliders();
}
void PhysicMaterial::SetStaticFriction(float value) {
    if (!IsFiniteValue(value))
        return;
    m_StaticFriction = value;
    ApplyToColliders();
}
void PhysicMaterial::SetBounciness(float value) {
    if (!IsFiniteValue(value))
        return;
    m_Bounciness = value;
    ApplyToColliders();
}
void PhysicMaterial::SetFrictionDirection2(const Vector3f& value) {
    if (!IsFiniteValue(value))
        return;
    m_FrictionDirection2 = value;
    ApplyToColliders();
}
void PhysicMaterial::SetDynamicFriction2(float value) {
    if (!IsFiniteValue(value))
        return;
    m_DynamicFriction2 = value;
    ApplyToColliders();
}
void PhysicMaterial::SetStaticFriction2(float value) {
    if (!IsFiniteValue(value))
        return;
    m_StaticFriction2 = value;
    ApplyToColliders();
}

// Bounciness is held to 0..1: 1.7 gives 1 and -0.2 gives 0. Friction is only checked for being
// finite, so callers test HasValidKitDescription first to keep negative values out.
physkit::Material PhysicMaterial::GetKitMaterial() const {
    physkit::Material m;
    // Stored values that are not finite count as no friction.
    m.dynamicFriction = FiniteOr(m_DynamicFriction, 0.0f);
    m.staticFriction = FiniteOr(m_StaticFriction, 0.0f);
    // A NaN bounciness gives 0 as well.
    m.bounciness = m_Bounciness > 0.0f ? std::min(m_Bounciness, 1.0f) : 0.0f;
    const Vector3f direction = GetAnisotropyDirection();
    m.anisotropyDirection = physkit::Vec3{direction.x, direction.y, direction.z};
    m.dynamicFriction2 = FiniteOr(m_DynamicFriction2, 0.0f);
    m.staticFriction2 = FiniteOr(m_StaticFriction2, 0.0f);
    return m;
}

// Bounciness may lie outside 0..1 here, because GetKitMaterial clamps it.
bool PhysicMaterial::HasValidKitDescription() const {
    const auto friction = [](float value) { return IsFiniteValue(value) && value >= 0.0f; };
    return friction(m_DynamicFriction) && friction(m_StaticFriction) &&
           friction(m_DynamicFriction2) && friction(m_StaticFriction2) &&
           IsFiniteValue(m_Bounciness) && IsFiniteValue(m_FrictionDirection2);
}

Vector3f PhysicMaterial::GetAnisotropyDirection() const {
    const float length = Magnitude(m_FrictionDirection2);
    // Too short a vector gives no direction: (0, 0.05, 0) returns zero, while (0, 3, 4) has length
    // 5 and returns (0, 0.6, 0.8). The negated test also catches a NaN length, which a plain "less
    // than" would let through to the division.
    if (!(length >= 0.1f))
        return Vector3f(0, 0, 0);
    return m_FrictionDirection2 / length;
}

namespace {
bool IsDefaultMaterial(const PhysicMaterial& material) {
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr && manager->GetDefaultMaterial() == material.GetInstanceID();
}

// Collected afresh on each call, so every setter costs a search over the colliders, and two when
// the material is the default.
std::vector<Collider*> AllColliders() {
    std::vector<Object*> objects;
    FindObjectsOfClass(Collider::kClassID, &objects, false);
    std::vector<Collider*> colliders;
    colliders.reserve(objects.size());
    for (Object* object : objects)
        colliders.push_back(static_cast<Collider*>(object));
    return colliders;
}
} // namespace

void PhysicMaterial::ApplyToColliders() {
    for (Collider* collider : AllColliders())
        if (collider->GetMaterial() == GetInstanceID())
            collider->ApplyMaterial();
    CopyToDefaultMaterial();
}

// Reaches colliders that do not name this material but take its values as the fallback. With
// default 50, a collider with material 0 is updated, one with 50 is skipped, and one with a valid
// 70 keeps its own values.
void PhysicMaterial::CopyToDefaultMaterial() {
    if (!IsDefaultMaterial(*this))
        return;
    for (Collider* collider : AllColliders()) {
        const std::int32_t own = collider->GetMaterial();
        if (own == GetInstanceID())
            continue; // took its values as this material's user
        const auto* ownMaterial =
            own != 0 ? dynamic_cast<PhysicMaterial*>(ResolveInstanceID(own)) : nullptr;
        // Must match the test in ResolveColliderMaterial; otherwise a collider on the fallback
        // would keep old values.
        if (ownMaterial == nullptr || !ownMaterial->HasValidKitDescription())
            collider->ApplyMaterial();
    }
}

physkit::Material ResolveColliderMaterial(std::int32_t materialInstanceID) {
    if (materialInstanceID != 0)
        if (auto* own = dynamic_cast<PhysicMaterial*>(ResolveInstanceID(materialInstanceID)))
            if (own->HasValidKitDescription())
                return own->GetKitMaterial();
    // The default has to pass the same test, so an invalid one is passed over as well and the
    // kit's initial values are used.
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        if (manager->GetDefaultMaterial() != 0)
            if (auto* fallback =
                    dynamic_cast<PhysicMaterial*>(ResolveInstanceID(manager->GetDefaultMaterial())))
                if (fallback->HasValidKitDescription())
                    return fallback->GetKitMaterial();
    return physkit::Material{};
}
