#pragma once
// Rigidbody (class 54): gives its game object a dynamic kit actor; the colliders of the game
// object and of its descendants (down to the next body) become its shapes. The actor lives in
// the dynamics scene while the game object is active and waits in the holding scene
// otherwise, keeping its velocities. Main thread only.

#include "Core/BaseObject/Component.h"
#include "Core/Math/Quaternion.h"
#include "Core/Math/Vector3.h"
#include "Serialize/TransferDeclare.h"

#include <cstdint>

namespace physkit {
class Actor;
}
struct AnimatorMoveRecord;

class Rigidbody : public Component {
public:
    static constexpr int kClassID = 54;
    Rigidbody(MemLabelId label, ObjectCreationMode mode);
    ~Rigidbody() override;

    int GetClassID() const override { return kClassID; }
    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation mode) override;
    void WillDestroyComponent() override;
    void SupportedMessagesDidChange(unsigned mask) override;
    // Serialized (version 2): m_Mass, m_Drag, m_AngularDrag, m_UseGravity, m_IsKinematic,
    // m_Interpolate, alignment, m_Constraints, m_CollisionDetection.
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    static void InitializeClass();

    // Makes (or moves) the actor: the dynamics scene when active, else the holding scene.
    void Create(bool active);
    void ReleaseActor(bool recreateColliders);
    physkit::Actor* GetActor() const { return m_Actor; }
    bool IsInDynamicsScene() const { return m_InDynamicsScene; }

    float GetMass() const { return m_Mass; }
    void SetMass(float mass);
    float GetDrag() const { return m_Drag; }
    void SetDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool use);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    std::int32_t GetConstraints() const { return m_Constraints; }
    void SetConstraints(std::int32_t bits);
    // 0 discrete, 1 continuous against static colliders, 2 continuous against the colliders
    // of rigid bodies too.
    std::int32_t GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetCollisionDetectionMode(std::int32_t mode);
    std::uint8_t GetInterpolate() const { return m_Interpolate; }
    // 0 none, 1 interpolate, 2 extrapolate.
    void SetInterpolate(std::uint8_t mode);
    bool GetTransformLeads() const { return m_TransformLeads; }
    void SetTransformLeads(bool leads) { m_TransformLeads = leads; }

    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    void AddForce(const Vector3f& force);
    void AddRelativeForce(const Vector3f& force);
    void AddTorque(const Vector3f& torque);
    void AddRelativeTorque(const Vector3f& torque);
    bool IsSleeping() const;
    void WakeUp();

    // Mass from the solid shapes; with none, the mass with unit inertia.
    void UpdateMassProperties();
    void TransformChanged(int flags);
    void ApplyRootMotion(AnimatorMoveRecord& record);

private:
    void PushSettings();
    void UpdateInterpolationEntry();
    void SetActorPoseFromTransform();
    int ActorGroup() const;

    physkit::Actor* m_Actor = nullptr;
    bool m_ActorInHolding = false;
    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    bool m_InDynamicsScene = false;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    std::int32_t m_Constraints = 0;
    std::int32_t m_CollisionDetection = 0;
    std::uint8_t m_Interpolate = 0;
    bool m_TransformLeads = false;
    bool m_InBodyList = false;
};

void RegisterRigidbodyClasses();
