#pragma once
// PhysicMaterial (class 134): an asset giving colliders their friction and bounciness. The kit
// keeps material values on each shape, so colliders read their material (or the physics
// manager's default one) when their shape is made, and a loaded or edited material refreshes
// the shapes that use it.

#include "Core/BaseObject/NamedObject.h"
#include "Core/Math/Vector3.h"
#include "Serialize/TransferDeclare.h"

#include <cstdint>

namespace physkit {
struct Material;
}

class PhysicMaterial : public NamedObject {
public:
    static constexpr int kClassID = 134;
    static const char* GetClassStringStatic() { return "PhysicMaterial"; }

    PhysicMaterial(MemLabelId label, ObjectCreationMode mode);
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Serialized after the NamedObject fields: dynamicFriction, staticFriction, bounciness,
    // frictionCombine, bounceCombine, frictionDirection2, dynamicFriction2, staticFriction2.
    // Older data names bounciness "bouncyness" (a built-in field rename).
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    float GetDynamicFriction() const { return m_DynamicFriction; }
    float GetStaticFriction() const { return m_StaticFriction; }
    float GetBounciness() const { return m_Bounciness; }
    std::int32_t GetFrictionCombine() const { return m_FrictionCombine; }
    std::int32_t GetBounceCombine() const { return m_BounceCombine; }
    const Vector3f& GetFrictionDirection2() const { return m_FrictionDirection2; }
    float GetDynamicFriction2() const { return m_DynamicFriction2; }
    float GetStaticFriction2() const { return m_StaticFriction2; }
    void SetDynamicFriction(float value);
    void SetStaticFriction(float value);
    void SetBounciness(float value);
    void SetFrictionDirection2(const Vector3f& value);
    void SetDynamicFriction2(float value);
    void SetStaticFriction2(float value);

    // Whether the kit takes these values as a material: every friction finite and not
    // negative, the bounciness and the direction finite. A collider whose material the kit
    // refuses takes the default material (the manager's, else the kit's).
    bool HasValidKitDescription() const;
    // What the kit gets: restitution is the bounciness clamped to 0..1.
    physkit::Material GetKitMaterial() const;
    // The direction of anisotropic friction: (0, 0, 0) (off) when frictionDirection2 is shorter
    // than 0.1, else it normalised.
    Vector3f GetAnisotropyDirection() const;

    // When this is the physics manager's default material: every collider that falls back to
    // the default (no material of its own, or one the kit refuses) takes these values. The kit
    // has no shared scene material, so this stands for loading it into the scene's material 0.
    void CopyToDefaultMaterial();

private:
    // Pushes the values to every collider whose shape uses this material, the default's
    // takers included when it is the default.
    void ApplyToColliders();

    Vector3f m_FrictionDirection2{0, 0, 0};
    std::int32_t m_FrictionCombine = 0;
    std::int32_t m_BounceCombine = 0;
    float m_DynamicFriction = 0.4f;
    float m_StaticFriction = 0.4f;
    float m_Bounciness = 0.0f;
    float m_DynamicFriction2 = 0.0f;
    float m_StaticFriction2 = 0.0f;
};

// The material a collider with this material reference uses: its own when the kit takes it,
// else the physics manager's default when the kit takes that, else the kit's default.
physkit::Material ResolveColliderMaterial(std::int32_t materialInstanceID);
