#pragma once
// PhysicsMaterial2D (class 62): the asset that gives 2D colliders their friction and
// bounciness. Colliders read it when they create their fixtures; editing a material leaves
// existing fixtures as they are.

#include "Core/BaseObject/NamedObject.h"
#include "Core/Math/FiniteValues.h"
#include "Serialize/TransferDeclare.h"

#include <cstdint>

class PhysicsMaterial2D : public NamedObject {
public:
    static constexpr int kClassID = 62;
    static const char* GetClassStringStatic() { return "PhysicsMaterial2D"; }

    PhysicsMaterial2D(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    // Friction and bounciness below 0 become 0, above 100000 become 100000.
    void CheckConsistency() override;
    // Serialized after the NamedObject fields: friction, bounciness.
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    float GetFriction() const { return m_Friction; }
    float GetBounciness() const { return m_Bounciness; }
    // Values that are not finite are refused (the material keeps its setting).
    void SetFriction(float value) {
        if (IsFiniteValue(value))
            m_Friction = value;
    }
    void SetBounciness(float value) {
        if (IsFiniteValue(value))
            m_Bounciness = value;
    }

private:
    float m_Friction = 0.4f;
    float m_Bounciness = 0.0f;
};

// The friction and bounciness of a collider's fixtures: its material's, else those of the 2D
// settings' default material, else 0.4 and 0. Stored values that are not finite count as 0.4
// and 0 as well.
void ResolveMaterial2D(std::int32_t materialInstanceID, float& friction, float& bounciness);
