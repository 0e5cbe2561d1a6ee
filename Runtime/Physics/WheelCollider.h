#pragma once
// WheelCollider (class 146): one kit wheel on the rigid body of its game object or an ancestor
// (never static): the wheel's centre, radius, suspension travel, spring and mass and its two
// tire curves (along the rolling direction and sideways), pushed to the live wheel by every
// setter, which then wakes the body. Radius and travel scale with the transform's world scale
// along y. Main thread only.

#include "Physics/Collider.h"
#include "Physics/Joints.h"

// A tire's force against its slip: rising to the extremum, easing to the asymptote, scaled by
// the stiffness. In files the five floats in this order. A new component's curves hold these
// values until Reset gives them (1, 20000, 2, 10000, 1).
struct WheelFrictionCurve {
    float extremumSlip = 1.0f;
    float extremumValue = 0.02f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 0.01f;
    float stiffnessFactor = 1000000.0f;
    bool operator==(const WheelFrictionCurve&) const = default;
};

class WheelCollider : public Collider {
public:
    static constexpr int kClassID = 146;
    WheelCollider(MemLabelId label, ObjectCreationMode mode);
    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    // Centre, radius and travel from the renderer's local bounds (else the Reset values), and
    // both curves at their Reset values, through the setters.
    void ResetToBounds();
    void ResetWithContext() override;
    // Serialized after the Component fields: m_Center, m_Radius, m_SuspensionDistance,
    // m_SuspensionSpring, m_Mass, m_ForwardFriction, m_SidewaysFriction, m_Enabled, alignment
    // (no material and no trigger flag).
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    static void InitializeClass();

    // A wheel takes no physic material.
    bool SupportsMaterial() const override { return false; }
    // The wheel's pose follows the transform; a scale change resizes it. Unlike other colliders
    // a new parent does not make the wheel again.
    void TransformChanged(int flags);

    const Vector3f& GetWheelCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetSuspensionDistance() const { return m_SuspensionDistance; }
    void SetSuspensionDistance(float distance);
    const JointSpring& GetSuspensionSpring() const { return m_SuspensionSpring; }
    void SetSuspensionSpring(const JointSpring& spring);
    const WheelFrictionCurve& GetForwardFriction() const { return m_ForwardFriction; }
    void SetForwardFriction(const WheelFrictionCurve& curve);
    const WheelFrictionCurve& GetSidewaysFriction() const { return m_SidewaysFriction; }
    void SetSidewaysFriction(const WheelFrictionCurve& curve);
    float GetMass() const { return m_Mass; }
    // Never below 1e-5.
    void SetMass(float mass);

    // max(1e-5, |value * s|), s the y of the transform's world scale.
    float GetScaledRadius() const;
    float GetScaledSuspensionDistance() const;

protected:
    void FillShape(physkit::ShapeDesc& desc) override;
    Vector3f GetCenter() const override { return m_Center; }
    bool PrepareShape() override;
    bool AllowsStaticActor() override;

private:
    void WakeBody();
    float WorldScaleY() const;

    Vector3f m_Center{0, 0, 0};
    JointSpring m_SuspensionSpring{1.0f, 0.0f, 0.0f};
    WheelFrictionCurve m_ForwardFriction;
    WheelFrictionCurve m_SidewaysFriction;
    float m_Radius = 1.0f;
    float m_SuspensionDistance = 0.1f;
    float m_Mass = 1.0f;
};

void RegisterWheelColliderClass();
