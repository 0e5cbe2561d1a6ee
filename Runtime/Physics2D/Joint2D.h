#pragma once
// 2D joints: Joint2D (class 230, abstract) links the body of its game object's Rigidbody2D to
// a connected rigid body's, or to the world's ground body, with one Box2D joint;
// AnchoredJoint2D (229, abstract) adds the anchors; DistanceJoint2D (232), HingeJoint2D (233),
// SliderJoint2D (234), SpringJoint2D (231) and WheelJoint2D (235) map their fields onto the
// library's joints. A library joint the library destroys with a body is forgotten at once.
// Main thread only.

#include "Core/Math/Vector2.h"
#include "Scene/Behaviour.h"
#include "Serialize/TransferDeclare.h"

#include <cstdint>

class b2Joint;
struct b2JointDef;
class Rigidbody2D;

struct JointMotor2D {
    float m_MotorSpeed = 0.0f;
    float m_MaximumMotorForce = 10000.0f;
    static const char* GetTypeString() { return "JointMotor2D"; }
    template <class T> void Transfer(T& transfer);
};
struct JointAngleLimit2D {
    float m_LowerAngle = 0.0f;
    float m_UpperAngle = 359.0f;
    static const char* GetTypeString() { return "JointAngleLimit2D"; }
    template <class T> void Transfer(T& transfer);
};
struct JointTranslationLimits2D {
    float m_LowerTranslation = 0.0f;
    float m_UpperTranslation = 0.0f;
    static const char* GetTypeString() { return "JointTranslationLimits2D"; }
    template <class T> void Transfer(T& transfer);
};
struct JointSuspension2D {
    float m_DampingRatio = 0.7f;
    float m_Frequency = 2.0f;
    float m_Angle = 90.0f;
    static const char* GetTypeString() { return "JointSuspension2D"; }
    template <class T> void Transfer(T& transfer);
};

class Joint2D : public Behaviour {
public:
    static constexpr int kClassID = 230;
    Joint2D(MemLabelId label, ObjectCreationMode mode);
    ~Joint2D() override;
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Serialized after the Behaviour fields: m_CollideConnected, alignment,
    // m_ConnectedRigidBody.
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    static void InitializeClass();

    bool GetCollideConnected() const { return m_CollideConnected; }
    void SetCollideConnected(bool collide);
    std::int32_t GetConnectedRigidBody() const { return m_ConnectedRigidBody; }
    void SetConnectedRigidBody(std::int32_t body);
    b2Joint* GetLibraryJoint() const { return m_Joint; }

    void Recreate(bool forgetReference);
    virtual void DestroyJoint(bool forgetReference);
    // The library destroyed the joint (with one of its bodies).
    void ForgetLibraryJoint() { m_Joint = nullptr; }

protected:
    virtual void Create() = 0;
    // The definition completed with the bodies and made; false (no joint) when it cannot be.
    bool CreateJoint(b2JointDef& def);
    // The connected rigid body, when one is set and its game object is active; `missing` is
    // true when one is set but cannot be used.
    Rigidbody2D* ConnectedBody(bool& missing) const;
    Rigidbody2D* OwnBody() const;

    b2Joint* m_Joint = nullptr;

private:
    bool m_CollideConnected = false;
    std::int32_t m_ConnectedRigidBody = 0;
};

class AnchoredJoint2D : public Joint2D {
public:
    static constexpr int kClassID = 229;
    AnchoredJoint2D(MemLabelId label, ObjectCreationMode mode) : Joint2D(label, mode) {}
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    // Serialized after the Joint2D fields: m_Anchor, m_ConnectedAnchor.
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    // Anchors with a component that is not finite become (0, 0).
    void CheckConsistency() override;

    const Vector2f& GetAnchor() const { return m_Anchor; }
    void SetAnchor(const Vector2f& anchor);
    const Vector2f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    void SetConnectedAnchor(const Vector2f& anchor);

protected:
    // The anchors scaled by their transforms' world scale, in the bodies' frames.
    void LocalAnchors(float a[2], float b[2]) const;

    Vector2f m_Anchor{0, 0};
    Vector2f m_ConnectedAnchor{0, 0};
};

class DistanceJoint2D : public AnchoredJoint2D {
public:
    static constexpr int kClassID = 232;
    DistanceJoint2D(MemLabelId label, ObjectCreationMode mode);
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    void CheckConsistency() override;
    float GetDistance() const { return m_Distance; }
    void SetDistance(float distance);
    bool GetMaxDistanceOnly() const { return m_MaxDistanceOnly; }
    void SetMaxDistanceOnly(bool only);

protected:
    void Create() override;

private:
    float m_Distance = 1.0f;
    bool m_MaxDistanceOnly = false;
};

class HingeJoint2D : public AnchoredJoint2D {
public:
    static constexpr int kClassID = 233;
    HingeJoint2D(MemLabelId label, ObjectCreationMode mode);
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    void CheckConsistency() override;
    void DestroyJoint(bool forgetReference) override;

    void SetUseMotor(bool use);
    void SetMotor(const JointMotor2D& motor);
    void SetUseLimits(bool use);
    void SetLimits(const JointAngleLimit2D& limits);
    const JointAngleLimit2D& GetLimits() const { return m_AngleLimits; }
    // The joint's angle in degrees (0 without a joint).
    float GetJointAngle() const;

protected:
    void Create() override;

private:
    bool m_UseMotor = false;
    JointMotor2D m_Motor;
    bool m_UseLimits = false;
    JointAngleLimit2D m_AngleLimits;
    bool m_HasReferenceAngle = false;
    float m_ReferenceAngle = 0.0f;
};

class SliderJoint2D : public AnchoredJoint2D {
public:
    static constexpr int kClassID = 234;
    SliderJoint2D(MemLabelId label, ObjectCreationMode mode);
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    void DestroyJoint(bool forgetReference) override;
    void SetAngle(float degrees);
    void SetUseLimits(bool use);
    void SetLimits(const JointTranslationLimits2D& limits);

protected:
    void Create() override;

private:
    float m_Angle = 0.0f;
    bool m_UseMotor = false;
    JointMotor2D m_Motor;
    bool m_UseLimits = false;
    JointTranslationLimits2D m_TranslationLimits;
    bool m_HasReferenceAngle = false;
    float m_ReferenceAngle = 0.0f;
};

class SpringJoint2D : public AnchoredJoint2D {
public:
    static constexpr int kClassID = 231;
    SpringJoint2D(MemLabelId label, ObjectCreationMode mode);
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    void CheckConsistency() override;
    void SetSpring(float distance, float dampingRatio, float frequency);
    float GetDistance() const { return m_Distance; }
    float GetDampingRatio() const { return m_DampingRatio; }
    float GetFrequency() const { return m_Frequency; }

protected:
    void Create() override;

private:
    float m_Distance = 1.0f;
    float m_DampingRatio = 0.0f;
    float m_Frequency = 1.0f;
};

class WheelJoint2D : public AnchoredJoint2D {
public:
    static constexpr int kClassID = 235;
    WheelJoint2D(MemLabelId label, ObjectCreationMode mode);
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    void CheckConsistency() override;
    void SetUseMotor(bool use);
    void SetMotor(const JointMotor2D& motor);

protected:
    void Create() override;

private:
    JointSuspension2D m_Suspension;
    bool m_UseMotor = false;
    JointMotor2D m_Motor;
};

void RegisterJoint2DClasses();
