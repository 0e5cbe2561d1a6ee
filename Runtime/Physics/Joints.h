/*
 * Declares the component side of the joints: a base class that holds the shared fields and the kit
 * pointer, and concrete types that supply what differs. Setters and loading fill the fields, then
 * Create() turns them into a descriptor and a kit joint, with virtual hooks for the kind, the
 * descriptor, the world frame and the work after creation. The small value structs carry limits,
 * springs, motors and drives, each with its own Transfer. Kit types are only forward declared, so
 * including this header gives pointers and references to them but no access to their members.
 */
#pragma once
// 3D joints: Joint (class 57, abstract) links the Rigidbody of its game object to a connected
// Rigidbody, or to the world, through one kit joint; HingeJoint (59), FixedJoint (138),
// SpringJoint (145), CharacterJoint (144) and ConfigurableJoint (153) map their fields onto the
// kit's descriptor. A joint the kit breaks sends "OnJointBreak" with the breaking force and is
// destroyed. Angles are degrees here and radians in the kit. Main thread only.

#include "Core/BaseObject/Component.h"
#include "Core/Math/Quaternion.h"
#include "Core/Math/Vector3.h"
#include "Serialize/TransferDeclare.h"

#include <cstdint>

namespace physkit {
// Not the component below. Inside this header's classes the bare name Joint means the component,
// so the kit type must be written as physkit::Joint.
class Joint;
struct JointDesc;
} // namespace physkit
class Rigidbody;

// ConfigurableJoint uses this struct for its linear limit as well as its angular ones, so limit
// has no unit of its own; the field holding it decides between distance and degrees.
struct SoftJointLimit {
    float limit = 0.0f;
    float bounciness = 0.0f;
    float spring = 0.0f;
    float damper = 0.0f;
    static const char* GetTypeString() { return "SoftJointLimit"; }
    // Only declared here: a source file that uses it needs the template's definition in view or an
    // explicit instantiation, otherwise linking fails. The same goes for the other Transfer
    // templates.
    template <class T> void Transfer(T& transfer);
};
struct JointDrive {
    std::int32_t mode = 0;
    float positionSpring = 0.0f;
    float positionDamper = 0.0f;
    // The largest finite float, so a default drive has in effect no force cap. Arithmetic on it
    // can overflow: doubling it gives infinity.
    float maximumForce = 3.40282347e+38f;
    static const char* GetTypeString() { return "JointDrive"; }
    template <class T> void Transfer(T& transfer);
};
struct JointSpring {
    float spring = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;
    static const char* GetTypeString() { return "JointSpring"; }
    template <class T> void Transfer(T& transfer);
};
struct JointMotor {
    float targetVelocity = 0.0f;
    float force = 0.0f;
    std::int32_t freeSpin = 0;
    static const char* GetTypeString() { return "JointMotor"; }
    template <class T> void Transfer(T& transfer);
};
// In files: min, max, minBounce, maxBounce; the two hardness values are run-time only.
struct JointLimits {
    // Member order differs from file order, so neither copy raw file bytes in nor brace-initialise
    // in file order: JointLimits{-30, 30, 0, 0} puts 30 into minBounce and leaves max at 0.
    float min = 0.0f;
    float minBounce = 0.0f;
    float minHardness = 0.0f;
    float max = 0.0f;
    float maxBounce = 0.0f;
    float maxHardness = 0.0f;
    static const char* GetTypeString() { return "JointLimits"; }
    template <class T> void Transfer(T& transfer);
};

// The kit joint can be absent while the component exists, so code using m_KitJoint must allow for
// null. FillDescriptor serves creation as well as updates and so cannot count on a kit joint being
// there.
class Joint : public Component {
public:
    // Each concrete type hides this constant with its own and must override GetClassID() too;
    // without the override, the inherited one would still return 57.
    static constexpr int kClassID = 57;
    Joint(MemLabelId label, ObjectCreationMode mode);
    ~Joint() override;
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateOperation mode) override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    void SetAxis(const Vector3f& axis);
    void SetAnchor(const Vector3f& anchor);
    void SetConnectedAnchor(const Vector3f& anchor);
    void SetAutoConfigureConnectedAnchor(bool value);
    void SetEnableCollision(bool value);
    void SetConnectedBody(std::int32_t body);
    void SetBreakForce(float force);
    void SetBreakTorque(float torque);
    // The vector getters return references into the component. Copy the value if it is needed
    // after a setter call or after a break, which destroys the joint.
    const Vector3f& GetAxis() const { return m_Axis; }
    const Vector3f& GetAnchor() const { return m_Anchor; }
    const Vector3f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    bool GetAutoConfigureConnectedAnchor() const { return m_AutoConfigureConnectedAnchor; }
    bool GetEnableCollision() const { return m_EnableCollision; }
    std::int32_t GetConnectedBody() const { return m_ConnectedBody; }
    float GetBreakForce() const { return m_BreakForce; }
    float GetBreakTorque() const { return m_BreakTorque; }

    physkit::Joint* GetKitJoint() const { return m_KitJoint; }
    // The kit broke the joint and takes it back: forget it.
    void ForgetKitJoint() { m_KitJoint = nullptr; }
    // For a kit joint this component still holds. After a break the kit has already taken the
    // joint back, so ForgetKitJoint() applies there instead; releasing it as well would give it
    // back twice.
    void ReleaseKitJoint();
    // Builds the descriptor and creates or updates the kit joint.
    void Create();

protected:
    // What a type writes into the descriptor, and whether it needs the read-back first.
    virtual void FillDescriptor(physkit::JointDesc& desc) = 0;
    virtual int KitKind() const = 0;
    // World anchor, axis and normal.
    virtual void CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal);
    // Index of the own actor (1 for a configurable joint with swapped bodies).
    virtual int OwnIndex() const { return 0; }
    // After the kit joint exists (the character joint's drive orientation).
    virtual void AfterCreate() {}
    void ApplyFrames(int mask);
    // Not virtual: a type that needs a different frame overrides CalculateWorldFrame, as the two
    // types with a second axis do.
    void CalculateLocalFrames(physkit::JointDesc& desc, int mask);
    Vector3f CalculateConnectedAnchor();
    void SetupCommonDescriptor(physkit::JointDesc& desc);
    Rigidbody* OwnBody() const;
    // A joint may be tied to the world, so callers must handle having no connected body.
    Rigidbody* ConnectedBody() const;
    // The flags let a type leave out the anchors or the axis. The break fields have their own
    // function, so a type can place its own fields between the two parts.
    template <class T> void TransferBase(T& transfer, bool anchors, bool axis);
    template <class T> void TransferBreak(T& transfer);

    // A raw pointer, which frees nothing when the component dies; the kit joint has to be released
    // or forgotten explicitly.
    physkit::Joint* m_KitJoint = nullptr;
    bool m_AutoConfigureConnectedAnchor = true;
    Vector3f m_Anchor{0, 0, 0};
    Vector3f m_ConnectedAnchor{0, 0, 0};
    Vector3f m_Axis{1, 0, 0};
    bool m_FramesSetUp = false;
    // Neither break value has an initialiser, so both must be written by construction, Reset or
    // loading before anything reads them.
    float m_BreakForce;
    float m_BreakTorque;
    bool m_EnableCollision = false;
    // A number rather than a pointer, so it does not keep the body alive. Use ConnectedBody() to
    // get the Rigidbody.
    std::int32_t m_ConnectedBody = 0;
};

// Values and their switches are separate fields, so limits, spring and motor can keep their
// numbers while their flag is off. All three flags start false.
class HingeJoint : public Joint {
public:
    static constexpr int kClassID = 59;
    HingeJoint(MemLabelId label, ObjectCreationMode mode) : Joint(label, mode) {}
    int GetClassID() const override { return kClassID; }
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    void SetLimits(const JointLimits& limits);
    void SetSpring(const JointSpring& spring);
    void SetMotor(const JointMotor& motor);
    void SetUseLimits(bool use);
    void SetUseMotor(bool use);
    void SetUseSpring(bool use);
    const JointLimits& GetLimits() const { return m_Limits; }
    const JointSpring& GetSpring() const { return m_Spring; }
    const JointMotor& GetMotor() const { return m_Motor; }

protected:
    void FillDescriptor(physkit::JointDesc& desc) override;
    int KitKind() const override;

private:
    JointLimits m_Limits;
    JointSpring m_Spring;
    JointMotor m_Motor;
    bool m_UseLimits = false;
    bool m_UseMotor = false;
    bool m_UseSpring = false;
};

// Adds no fields; it differs from the base only in its descriptor, kit kind and serialization.
class FixedJoint : public Joint {
public:
    static constexpr int kClassID = 138;
    FixedJoint(MemLabelId label, ObjectCreationMode mode) : Joint(label, mode) {}
    int GetClassID() const override { return kClassID; }
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

protected:
    void FillDescriptor(physkit::JointDesc& desc) override;
    int KitKind() const override;
};

class SpringJoint : public Joint {
public:
    static constexpr int kClassID = 145;
    SpringJoint(MemLabelId label, ObjectCreationMode mode);
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    // A plain float here, whereas HingeJoint's function of the same name takes a JointSpring.
    void SetSpring(float spring);
    void SetDamper(float damper);
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);
    float GetSpring() const { return m_Spring; }
    float GetDamper() const { return m_Damper; }
    float GetMinDistance() const { return m_MinDistance; }
    float GetMaxDistance() const { return m_MaxDistance; }

protected:
    void FillDescriptor(physkit::JointDesc& desc) override;
    int KitKind() const override;

private:
    float m_MinDistance = 0.0f;
    float m_MaxDistance = 0.5f;
    float m_Spring = 2.0f;
    float m_Damper = 0.2f;
};

class CharacterJoint : public Joint {
public:
    static constexpr int kClassID = 144;
    CharacterJoint(MemLabelId label, ObjectCreationMode mode);
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    void CheckConsistency() override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    void SetSwingAxis(const Vector3f& axis);
    void SetLowTwistLimit(const SoftJointLimit& limit);
    void SetHighTwistLimit(const SoftJointLimit& limit);
    void SetSwing1Limit(const SoftJointLimit& limit);
    void SetSwing2Limit(const SoftJointLimit& limit);
    const Vector3f& GetSwingAxis() const { return m_SwingAxis; }
    const SoftJointLimit& GetLowTwistLimit() const { return m_LowTwistLimit; }
    const SoftJointLimit& GetHighTwistLimit() const { return m_HighTwistLimit; }
    const SoftJointLimit& GetSwing1Limit() const { return m_Swing1Limit; }
    const SoftJointLimit& GetSwing2Limit() const { return m_Swing2Limit; }

protected:
    void FillDescriptor(physkit::JointDesc& desc) override;
    int KitKind() const override;
    void CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) override;
    // Work that needs a live kit joint belongs here, because FillDescriptor has only the
    // descriptor to write to.
    void AfterCreate() override;

private:
    // One byte, while ConfigurableJoint's field of the same name has four: storing 256 here would
    // wrap to 0.
    std::uint8_t m_RotationDriveMode = 0;
    // The scalar part comes last, so this is the identity; {1, 0, 0, 0} would be a half turn about
    // x.
    Quaternionf m_CreationRotation{0, 0, 0, 1};
    Vector3f m_TargetAngularVelocity{0, 0, 0};
    Quaternionf m_FrameRotation{0, 0, 0, 1};
    Vector3f m_SwingAxis{0, 1, 0};
    float m_DriveSpring = 50.0f;
    float m_DriveDamper = 5.0f;
    float m_DriveForceLimit = 20.0f;
    // Twist has separate low and high limits, so its range can be lopsided, for example -20 to 70
    // degrees, while each swing has a single limit.
    SoftJointLimit m_LowTwistLimit;
    SoftJointLimit m_HighTwistLimit;
    SoftJointLimit m_Swing1Limit;
    SoftJointLimit m_Swing2Limit;
};

// Most settings are public fields, and assigning one runs no code. Call Create() after changing
// them so that the kit joint is updated.
class ConfigurableJoint : public Joint {
public:
    static constexpr int kClassID = 153;
    // The motions, projection values, drive mode and two flags have no initialisers, so they need
    // values before Create() reads them. Give any plain field added here a value too.
    ConfigurableJoint(MemLabelId label, ObjectCreationMode mode);
    int GetClassID() const override { return kClassID; }
    void Reset() override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    void SetSecondaryAxis(const Vector3f& axis);
    const Vector3f& GetSecondaryAxis() const { return m_SecondaryAxis; }

    // Motions: 0 locked, 1 limited, 2 free.
    std::int32_t m_XMotion, m_YMotion, m_ZMotion;
    // Same coding as the linear motions. With all three linear motions at 0, angular X at 2 and
    // angular Y and Z at 0, the joint can only turn about its x axis.
    std::int32_t m_AngularXMotion, m_AngularYMotion, m_AngularZMotion;
    SoftJointLimit m_LinearLimit;
    SoftJointLimit m_LowAngularXLimit, m_HighAngularXLimit;
    SoftJointLimit m_AngularYLimit, m_AngularZLimit;
    JointDrive m_XDrive, m_YDrive, m_ZDrive;
    JointDrive m_AngularYZDrive, m_AngularXDrive, m_SlerpDrive;
    std::int32_t m_ProjectionMode;
    float m_ProjectionDistance;
    // In degrees, so 180 here corresponds to about 3.1416 in the kit.
    float m_ProjectionAngle;
    std::int32_t m_RotationDriveMode;
    bool m_ConfiguredInWorldSpace;
    bool m_SwapBodies;
    Vector3f m_TargetPosition;
    Quaternionf m_TargetRotation;
    Vector3f m_TargetVelocity;
    Vector3f m_TargetAngularVelocity;

protected:
    void FillDescriptor(physkit::JointDesc& desc) override;
    int KitKind() const override;
    void CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) override;
    // Per-actor data must be indexed with this, not with a fixed 0: when swapped, the own body is
    // 1 and the other is 0. It follows m_SwapBodies at once, even before Create() has updated the
    // kit joint.
    int OwnIndex() const override { return m_SwapBodies ? 1 : 0; }

private:
    // Starts with zero length and therefore no direction, so code that normalises it must check
    // for that first.
    Vector3f m_SecondaryAxis{0, 0, 0};
};

void RegisterJointClasses();
