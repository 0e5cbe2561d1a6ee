#pragma once
// ConstantForce (class 75): pushes the rigid body of its game object with the same forces and
// torques in every fixed step while it is enabled and active. Main thread only.

#include "Core/Math/FiniteValues.h"
#include "Core/Math/Vector3.h"
#include "Scene/Behaviour.h"
#include "Scene/BehaviourManager.h"
#include "Serialize/TransferDeclare.h"

class ConstantForce : public Behaviour {
public:
    static constexpr int kClassID = 75;
    ConstantForce(MemLabelId label, ObjectCreationMode mode);
    ~ConstantForce() override;
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Force, relative force, torque, relative torque to the body, in that order; without a
    // body an error every step.
    void FixedUpdate() override;
    // Serialized after the Behaviour fields: m_Force, m_RelativeForce, m_Torque,
    // m_RelativeTorque.
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    const Vector3f& GetForce() const { return m_Force; }
    void SetForce(const Vector3f& v) {
        if (IsFiniteValue(v))
            m_Force = v;
    }
    const Vector3f& GetRelativeForce() const { return m_RelativeForce; }
    void SetRelativeForce(const Vector3f& v) {
        if (IsFiniteValue(v))
            m_RelativeForce = v;
    }
    const Vector3f& GetTorque() const { return m_Torque; }
    void SetTorque(const Vector3f& v) {
        if (IsFiniteValue(v))
            m_Torque = v;
    }
    const Vector3f& GetRelativeTorque() const { return m_RelativeTorque; }
    void SetRelativeTorque(const Vector3f& v) {
        if (IsFiniteValue(v))
            m_RelativeTorque = v;
    }

private:
    Vector3f m_Force{0, 0, 0};
    Vector3f m_RelativeForce{0, 0, 0};
    Vector3f m_Torque{0, 0, 0};
    Vector3f m_RelativeTorque{0, 0, 0};
    ListNode m_FixedNode;
};

void RegisterConstantForceClass();
