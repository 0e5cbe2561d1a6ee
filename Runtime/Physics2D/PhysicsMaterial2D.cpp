/*
 * Keeps a 2D material's friction and bounciness within limits, and turns a material instance ID
 * into the two numbers a fixture gets. CheckConsistency clamps the stored fields, while the lookup
 * reads them through the getters and falls back in steps, so its callers receive two finite
 * numbers even when no material is found.
 */
#include "Physics2D/PhysicsMaterial2D.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Physics2D/Physics2D.h"
#include "Serialize/TransferMacros.h"

#include <algorithm>
#include <cmath>

namespace {

// Positive infinity passes the comparison and comes out as 100000.
float ClampMaterialValue(float value) {
    // A NaN becomes 0 as well.
    return value > 0.0f ? std::min(value, 100000.0f) : 0.0f;
}

// An ID that resolves to an object of another class gives null through the dynamic_cast, just as
// ID 0 does.
PhysicsMaterial2D* FindMaterial2D(std::int32_t instanceID) {
    return instanceID != 0 ? dynamic_cast<PhysicsMaterial2D*>(ResolveInstanceID(instanceID))
                           : nullptr;
}

} // namespace

void PhysicsMaterial2D::RegisterClass() {
    if (FindClassRecord(ClassID_NamedObject) == nullptr)
        NamedObject::RegisterClass();
    ::RegisterClass(kClassID, ClassID_NamedObject, "PhysicsMaterial2D", sizeof(PhysicsMaterial2D),
                    &ProduceObject<PhysicsMaterial2D>, false);
}

void PhysicsMaterial2D::Reset() {
    NamedObject::Reset();
    m_Friction = 0.4f;
    m_Bounciness = 0.0f;
}

void PhysicsMaterial2D::CheckConsistency() {
    NamedObject::CheckConsistency();
    m_Friction = ClampMaterialValue(m_Friction);
    m_Bounciness = ClampMaterialValue(m_Bounciness);
}

template <class TransferFunction> void PhysicsMaterial2D::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Friction, "friction");
    transfer.Transfer(m_Bounciness, "bounciness");
}

IMPLEMENT_OBJECT_SERIALIZE(PhysicsMaterial2D)

void ResolveMaterial2D(std::int32_t materialInstanceID, float& friction, float& bounciness) {
    PhysicsMaterial2D* material = FindMaterial2D(materialInstanceID);
    // Reached for ID 0 and for an ID that no longer leads to a material; without a manager the
    // constants below apply.
    if (material == nullptr)
        if (Physics2DManager* manager = GetPhysics2DManager())
            material = FindMaterial2D(manager->Settings().defaultMaterial);
    friction = material != nullptr ? FiniteOr(material->GetFriction(), 0.4f) : 0.4f;
    bounciness = material != nullptr ? FiniteOr(material->GetBounciness(), 0.0f) : 0.0f;
}
