/*
 * Turns the joint components' settings into kit joints and keeps those joints up to date.
 * Joint::Create drives the work: the concrete class names the kit kind and fills its part of the
 * descriptor, then the base adds break limits, actors and local frames, and the result updates the
 * live kit joint or makes a new one. Setters store a value and rerun Create or, for frames alone,
 * ApplyFrames. Frames are computed in world space and then turned into each body's space. A joint
 * is created when an active object awakes and is released on deactivation and destruction.
 */
#include "Physics/Joints.h"
#include "Core/Math/FiniteValues.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/Matrix3x3.h"
#include "Core/Math/Rotation.h"
#include "Physics/PhysicsInternal.h"
#include "Physics/PhysicsManager.h"
#include "Physics/Rigidbody.h"
#include "Scene/Renderer/GameObjectBounds.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using physics_detail::FromKit;
using physics_detail::ToKit;

namespace {

// Handed to the kit in place of a break limit of plus infinity, which is how the components say
// that a joint does not break.
constexpr float kLargestFloat = 3.40282347e+38f;

template <class T> void TransferJointVector3(T& transfer, Vector3f& v, const char* name) {
    // Only transfer types with EndArrayTransfer get the named node around the three floats; the
    // others see the bare values in the same order.
    constexpr bool kTree = requires {
        transfer.EndArrayTransfer();
    };
    if constexpr (kTree)
        transfer.BeginTransfer(name, "Vector3f", &v, 0);
    transfer.Transfer(v.x, "x");
    transfer.Transfer(v.y, "y");
    transfer.Transfer(v.z, "z");
    if constexpr (kTree)
        transfer.EndTransfer();
}

template <class T> void TransferJointQuaternion(T& transfer, Quaternionf& q, const char* name) {
    constexpr bool kTree = requires {
        transfer.EndArrayTransfer();
    };
    if constexpr (kTree)
        transfer.BeginTransfer(name, "Quaternionf", &q, 0);
    transfer.Transfer(q.x, "x");
    transfer.Transfer(q.y, "y");
    transfer.Transfer(q.z, "z");
    transfer.Transfer(q.w, "w");
    if constexpr (kTree)
        transfer.EndTransfer();
}

// Degrees to radians, in single precision as the joints have always done it.
float Radians(float degrees) {
    // 90 degrees gives (0.25 + 0.25) * 3.1415927, about 1.5708. Writing the formula in another
    // form could change the last bits of the result.
    return (degrees / 360.0f + degrees / 360.0f) * 3.1415927f;
}

// Gives null when the component, its game object or the transform is missing; callers then treat
// the local values as world values.
Transform* TransformOf(const Component* c) {
    GameObject* go = c != nullptr ? c->GetGameObjectPtr() : nullptr;
    return go != nullptr ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr;
}

physkit::JointSoftLimit ToKitLimit(const SoftJointLimit& l, bool angle) {
    // Only the limit itself changes unit. A linear limit is a distance and passes as it is, and
    // bounciness, spring and damper are never converted.
    return physkit::JointSoftLimit{angle ? Radians(l.limit) : l.limit, l.bounciness, l.spring,
                                   l.damper};
}

physkit::JointDrive ToKitDrive(const JointDrive& d) {
    return physkit::JointDrive{d.mode, d.positionSpring, d.positionDamper, d.maximumForce};
}

// Locks the three linear and three angular motions, which leaves the joint no freedom at all.
void LockAll(physkit::JointDesc& d) {
    for (int& m : d.linearMotion)
        m = physkit::kMotionLocked;
    d.twistMotion = d.swing1Motion = d.swing2Motion = physkit::kMotionLocked;
}

void OrthoNormalizeAxes(Vector3f& axis, Vector3f& normal) {
    // An axis this short has no usable direction. The bound is on the squared length, so it
    // catches lengths below about 0.0032.
    if (SqrMagnitude(axis) < 1e-5f)
        axis = Vector3f(1, 0, 0);
    OrthoNormalize(axis, normal);
}

} // namespace

template <class T> void SoftJointLimit::Transfer(T& transfer) {
    // The order of these calls is the stored layout of the struct; the same holds for the structs
    // below.
    transfer.Transfer(limit, "limit");
    transfer.Transfer(bounciness, "bounciness");
    transfer.Transfer(spring, "spring");
    transfer.Transfer(damper, "damper");
}
template <class T> void JointDrive::Transfer(T& transfer) {
    // Only transfer types that build a tree or track versions this way are told the version; the
    // field order is the same for the rest.
    if constexpr (requires { transfer.EndArrayTransfer(); })
        transfer.SetVersion(2);
    transfer.Transfer(mode, "mode");
    transfer.Transfer(positionSpring, "positionSpring");
    transfer.Transfer(positionDamper, "positionDamper");
    transfer.Transfer(maximumForce, "maximumForce");
}
template <class T> void JointSpring::Transfer(T& transfer) {
    transfer.Transfer(spring, "spring");
    transfer.Transfer(damper, "damper");
    transfer.Transfer(targetPosition, "targetPosition");
}
template <class T> void JointMotor::Transfer(T& transfer) {
    transfer.Transfer(targetVelocity, "targetVelocity");
    transfer.Transfer(force, "force");
    transfer.Transfer(freeSpin, "freeSpin");
}
template <class T> void JointLimits::Transfer(T& transfer) {
    // The hardness members that HingeJoint::FillDescriptor reads are not stored, so loading leaves
    // them at their in-memory values.
    transfer.Transfer(min, "min");
    transfer.Transfer(max, "max");
    transfer.Transfer(minBounce, "minBounce");
    transfer.Transfer(maxBounce, "maxBounce");
}

// Joint.

Joint::Joint(MemLabelId label, ObjectCreationMode mode)
    : Component(label, mode), m_BreakForce(std::numeric_limits<float>::infinity()),
      m_BreakTorque(std::numeric_limits<float>::infinity()) {}

Joint::~Joint() {
    ReleaseKitJoint();
}

void Joint::RegisterClass() {
    // Each concrete joint class calls this to register its parent, so both lookups are needed to
    // keep the records from being added twice. No producer is given, since a plain Joint is not
    // created as an object.
    if (FindClassRecord(ClassID_Component) == nullptr)
        Component::RegisterClass();
    if (FindClassRecord(kClassID) == nullptr)
        ::RegisterClass(kClassID, ClassID_Component, "Joint", sizeof(Joint), nullptr, true);
}

// Can be called at any time, also when there is no kit joint.
void Joint::ReleaseKitJoint() {
    if (m_KitJoint == nullptr)
        return;
    // The member is cleared before the scene is called, so it never points at a released joint.
    // Without a scene the pointer is simply dropped.
    physkit::Joint* joint = std::exchange(m_KitJoint, nullptr);
    if (physkit::Scene* scene = GetDynamicsScene())
        scene->ReleaseJoint(joint);
}

void Joint::Reset() {
    Component::Reset();
    // The top centre of the renderer's local bounds, or the origin without them.
    AABB bounds;
    GameObject* go = GetGameObjectPtr();
    // Only the height comes from the bounds, and x and z stay 0: a centre at y 0.5 with an extent
    // of 1 gives the anchor (0, 1.5, 0).
    m_Anchor = go != nullptr && CalculateLocalAABBFromRenderer(*go, bounds) != 0
                   ? Vector3f(0, bounds.center.y + bounds.extent.y, 0)
                   : Vector3f(0, 0, 0);
    m_ConnectedAnchor = Vector3f(0, 0, 0);
    m_AutoConfigureConnectedAnchor = true;
    m_Axis = Vector3f(1, 0, 0);
}

void Joint::CheckConsistency() {
    Component::CheckConsistency();
    Rigidbody* own = OwnBody();
    // A joint cannot link a body to itself, so such a reference is cleared and the joint then
    // links to the world.
    if (own != nullptr && m_ConnectedBody != 0 && m_ConnectedBody == own->GetInstanceID())
        m_ConnectedBody = 0;
}

void Joint::AwakeFromLoad(AwakeFromLoadMode mode) {
    Component::AwakeFromLoad(mode);
    // Stored frames that are not finite take the defaults.
    m_Axis = FiniteOr(m_Axis, Vector3f(1, 0, 0));
    m_Anchor = FiniteOr(m_Anchor, Vector3f(0, 0, 0));
    m_ConnectedAnchor = FiniteOr(m_ConnectedAnchor, Vector3f(0, 0, 0));
    // Infinity is a valid stored limit, so only not-a-number is replaced. These repairs must come
    // before Create, which computes the frames and limits from the fields.
    if (std::isnan(m_BreakForce))
        m_BreakForce = std::numeric_limits<float>::infinity();
    if (std::isnan(m_BreakTorque))
        m_BreakTorque = std::numeric_limits<float>::infinity();
    GameObject* go = GetGameObjectPtr();
    // On an inactive object the kit joint is released, so loading data never leaves a joint
    // working there.
    if (go != nullptr && go->IsActiveInHierarchy())
        Create();
    else
        ReleaseKitJoint();
}

void Joint::Deactivate(DeactivateOperation mode) {
    ReleaseKitJoint();
    Component::Deactivate(mode);
}

// Writes the head that the joint layouts share; subclass fields follow, and TransferBreak closes
// the layout. FixedJoint passes no anchors and SpringJoint no axis. Without anchors, the
// auto-configure flag and the connected anchor are left out too.
template <class T> void Joint::TransferBase(T& transfer, bool anchors, bool axis) {
    Component::Transfer(transfer);
    TransferObjectReference(transfer, m_ConnectedBody, "PPtr<Rigidbody>", "m_ConnectedBody", 0);
    if (!anchors)
        return;
    TransferJointVector3(transfer, m_Anchor, "m_Anchor");
    if (axis)
        TransferJointVector3(transfer, m_Axis, "m_Axis");
    transfer.Transfer(m_AutoConfigureConnectedAnchor, "m_AutoConfigureConnectedAnchor");
    // Pads after the single bool so that the floats that follow start on an aligned offset.
    transfer.Align();
    TransferJointVector3(transfer, m_ConnectedAnchor, "m_ConnectedAnchor");
}

template <class T> void Joint::TransferBreak(T& transfer) {
    transfer.Transfer(m_BreakForce, "m_BreakForce");
    transfer.Transfer(m_BreakTorque, "m_BreakTorque");
    transfer.Transfer(m_EnableCollision, "m_EnableCollision");
}

template <class TransferFunction> void Joint::Transfer(TransferFunction& transfer) {
    TransferBase(transfer, true, true);
    TransferBreak(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(Joint)

Rigidbody* Joint::OwnBody() const {
    GameObject* go = GetGameObjectPtr();
    return go != nullptr
               ? static_cast<Rigidbody*>(go->QueryComponentExactClass(Rigidbody::kClassID))
               : nullptr;
}

Rigidbody* Joint::ConnectedBody() const {
    // Null stands for the world as the other side. It is returned for no reference, for one that
    // no longer resolves, for an object that is not a Rigidbody, and for the joint's own body.
    if (m_ConnectedBody == 0)
        return nullptr;
    Object* object = ResolveInstanceID(m_ConnectedBody);
    if (object == nullptr || object->GetClassID() != Rigidbody::kClassID)
        return nullptr;
    auto* body = static_cast<Rigidbody*>(object);
    return body != OwnBody() ? body : nullptr;
}

// Gives the anchor as a world point and the axes as world directions. CharacterJoint and
// ConfigurableJoint replace this with versions that take the normal from a second stored axis.
void Joint::CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) {
    Transform* t = TransformOf(this);
    anchor = t != nullptr ? t->TransformPoint(m_Anchor) : m_Anchor;
    axis = SqrMagnitude(m_Axis) < 1e-5f ? Vector3f(1, 0, 0) : m_Axis;
    // The normal is derived from the anchor: axis (1, 0, 0) and anchor (0, 2, 0) give (0, 0, 2),
    // made unit length below. An anchor on the axis gives a zero vector and leaves the choice of
    // normal to OrthoNormalize.
    normal = Cross(axis, m_Anchor);
    OrthoNormalizeAxes(axis, normal);
    if (t != nullptr) {
        axis = t->TransformDirection(axis);
        normal = t->TransformDirection(normal);
    }
}

// Returns the connected anchor as a world point. With auto-configuration it also overwrites
// m_ConnectedAnchor, so that both anchors meet at the same place when the frames are computed.
Vector3f Joint::CalculateConnectedAnchor() {
    Rigidbody* connected = ConnectedBody();
    Transform* ct = connected != nullptr ? TransformOf(connected) : nullptr;
    if (m_AutoConfigureConnectedAnchor) {
        Transform* t = TransformOf(this);
        Vector3f world = t != nullptr ? t->TransformPoint(m_Anchor) : m_Anchor;
        if (ct != nullptr) {
            // Stored in the connected body's space, so the setting stays meaningful when that body
            // moves.
            m_ConnectedAnchor = ct->InverseTransformPoint(world);
            return ct->TransformPoint(m_ConnectedAnchor);
        }
        // With no connected body the stored value is itself a world point: an unrotated, unscaled
        // object at (1, 0, 0) with anchor (0, 2, 0) stores (1, 2, 0).
        m_ConnectedAnchor = world;
        return world;
    }
    return ct != nullptr ? ct->TransformPoint(m_ConnectedAnchor) : m_ConnectedAnchor;
}

// In the mask, 1 writes the axes, 2 the anchors and 3 both; parts not asked for keep what the
// descriptor already holds. The connected anchor is computed for each mask, so an auto-configured
// m_ConnectedAnchor is refreshed even when only the axes change.
void Joint::CalculateLocalFrames(physkit::JointDesc& desc, int mask) {
    Vector3f anchor, axis, normal;
    CalculateWorldFrame(anchor, axis, normal);
    const Vector3f connectedAnchor = CalculateConnectedAnchor();
    // The two sides of the descriptor are indexed 0 and 1. OwnIndex says which one is this
    // object's body, and the other belongs to the connected body or the world.
    const int own = OwnIndex();
    const int other = 1 - own;
    auto local = [&](int index, Transform* t, const Vector3f& worldAnchor) {
        // No transform means this side is the world, where world values are already local.
        if (t == nullptr) {
            if ((mask & 2) != 0)
                desc.localAnchor[index] = ToKit(worldAnchor);
            if ((mask & 1) != 0) {
                desc.localAxis[index] = ToKit(axis);
                desc.localNormal[index] = ToKit(normal);
            }
            return;
        }
        // Only rotation and position are undone, not scale, because the actor's pose carries no
        // scale. An object at the origin with scale 2 and anchor (0, 1, 0) has its world anchor at
        // (0, 2, 0), and that length must stay 2 in the kit.
        const Quaternionf inverse = Conjugate(t->GetRotation());
        if ((mask & 2) != 0)
            desc.localAnchor[index] =
                ToKit(physics_detail::Rotate(inverse, worldAnchor - t->GetPosition()));
        if ((mask & 1) != 0) {
            desc.localAxis[index] = ToKit(physics_detail::Rotate(inverse, axis));
            desc.localNormal[index] = ToKit(physics_detail::Rotate(inverse, normal));
        }
    };
    local(own, TransformOf(this), anchor);
    Rigidbody* connected = ConnectedBody();
    local(other, connected != nullptr ? TransformOf(connected) : nullptr, connectedAnchor);
}

// Expects a descriptor that holds the live joint's state, if there is one, because it compares the
// old actors with the new. It may release that joint, so callers must look at m_KitJoint again
// afterwards.
void Joint::SetupCommonDescriptor(physkit::JointDesc& desc) {
    desc.maxForce = std::isinf(m_BreakForce) && m_BreakForce > 0 ? kLargestFloat : m_BreakForce;
    desc.maxTorque = std::isinf(m_BreakTorque) && m_BreakTorque > 0 ? kLargestFloat : m_BreakTorque;
    // Leads from the kit joint back to its component.
    desc.userData = this;
    // Only the lowest bit is changed; other flags read from a live joint stay as they are.
    desc.jointFlags = m_EnableCollision ? (desc.jointFlags | 1u) : (desc.jointFlags & ~1u);

    const int own = OwnIndex();
    physkit::Actor* before[2] = {desc.actors[0], desc.actors[1]};
    auto actorOf = [](Rigidbody* body) -> physkit::Actor* {
        // The joint may wake before the body does, so the body's actor is made on demand here.
        body->Create(true);
        physkit::Actor* actor = body->GetActor();
        if (actor != nullptr)
            if (Transform* t = TransformOf(body))
                actor->SetGlobalPose(physics_detail::ToKitPose(t->GetPosition(), t->GetRotation()));
        return actor;
    };
    Rigidbody* body = OwnBody();
    desc.actors[own] = body != nullptr ? actorOf(body) : nullptr;
    Rigidbody* connected = ConnectedBody();
    GameObject* connectedGo = connected != nullptr ? connected->GetGameObjectPtr() : nullptr;
    // A connected body on an inactive object counts as the world.
    desc.actors[1 - own] =
        connectedGo != nullptr && connectedGo->IsActiveInHierarchy() ? actorOf(connected) : nullptr;
    // A joint is tied to the actors it was made with. Releasing it here makes Create build a new
    // one and also makes the test below compute fresh frames.
    if (before[0] != desc.actors[0] || before[1] != desc.actors[1])
        ReleaseKitJoint();
    // A live joint keeps its frames when only settings change. Computing them again after the
    // bodies have moved would make the current pose the new rest pose.
    if (m_KitJoint == nullptr || !m_FramesSetUp) {
        CalculateLocalFrames(desc, 3);
        m_FramesSetUp = true;
    }
}

void Joint::Create() {
    physkit::Scene* scene = GetDynamicsScene();
    if (scene == nullptr)
        return;
    physkit::JointDesc desc;
    desc.kind = physkit::JointKind(KitKind());
    // A joint the kit broke (or whose actor went) cannot take descriptors: start afresh.
    if (m_KitJoint != nullptr && m_KitJoint->GetState() != 1)
        ReleaseKitJoint();
    // Starting from the live state keeps the frames, which SetupCommonDescriptor does not compute
    // again for an existing joint.
    if (m_KitJoint != nullptr)
        m_KitJoint->GetDesc(desc);
    FillDescriptor(desc);
    // Runs after FillDescriptor and may release the joint, so m_KitJoint is tested afresh below to
    // choose between update and creation.
    SetupCommonDescriptor(desc);
    if (desc.actors[OwnIndex()] == nullptr) {
        ReleaseKitJoint(); // no body of its own in the world: nothing to link
        return;
    }
    if (m_KitJoint != nullptr)
        m_KitJoint->LoadFromDesc(desc);
    else
        m_KitJoint = scene->CreateJoint(desc);
    // Follows updates as well as new joints, so an AfterCreate override must bear being run
    // repeatedly on the same joint.
    if (m_KitJoint != nullptr)
        AfterCreate();
}

// Updates only the frames of a live joint, leaving actors and limits alone. Without a live joint
// the stored fields simply wait for the next Create.
void Joint::ApplyFrames(int mask) {
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr || !go->IsActiveInHierarchy() || m_KitJoint == nullptr)
        return;
    physkit::JointDesc desc;
    m_KitJoint->GetDesc(desc);
    CalculateLocalFrames(desc, mask);
    m_KitJoint->LoadFromDesc(desc);
}

// Mask 1 rewrites the axes on both sides; the anchors in the live joint stay.
void Joint::SetAxis(const Vector3f& axis) {
    if (!IsFiniteValue(axis))
        return;
    m_Axis = axis;
    ApplyFrames(1);
}
void Joint::SetAnchor(const Vector3f& anchor) {
    if (!IsFiniteValue(anchor))
        return;
    m_Anchor = anchor;
    ApplyFrames(2);
}
void Joint::SetConnectedAnchor(const Vector3f& anchor) {
    if (!IsFiniteValue(anchor))
        return;
    m_ConnectedAnchor = anchor;
    // With auto-configuration on, a live joint computes the connected anchor again here and
    // replaces the value just stored, so a chosen anchor lasts only with it off.
    ApplyFrames(2);
}
void Joint::SetAutoConfigureConnectedAnchor(bool value) {
    m_AutoConfigureConnectedAnchor = value;
    // Anchors and axes are both taken from the current transforms, so the present pose becomes the
    // joint's reference.
    ApplyFrames(3);
}
void Joint::SetEnableCollision(bool value) {
    // Changes the one flag in place rather than through Create, so actors and frames are not
    // looked at.
    if (m_KitJoint != nullptr) {
        physkit::JointDesc desc;
        m_KitJoint->GetDesc(desc);
        desc.jointFlags = value ? (desc.jointFlags | 1u) : (desc.jointFlags & ~1u);
        m_KitJoint->LoadFromDesc(desc);
    }
    m_EnableCollision = value;
}
void Joint::SetConnectedBody(std::int32_t body) {
    m_ConnectedBody = body;
    // Drops a reference to the joint's own body before Create can use it.
    CheckConsistency();
    GameObject* go = GetGameObjectPtr();
    // Tests for an active object and not for a live joint, so a joint that has none yet can be
    // made by this call.
    if (go != nullptr && go->IsActiveInHierarchy())
        Create();
}
void Joint::SetBreakForce(float force) {
    if (std::isnan(force))
        return; // infinity is a valid setting here
    m_BreakForce = force;
    // Without a live joint the value is only stored, and Create reads it when the object awakes.
    if (m_KitJoint != nullptr)
        Create();
}
void Joint::SetBreakTorque(float torque) {
    if (std::isnan(torque))
        return; // infinity is a valid setting here
    m_BreakTorque = torque;
    if (m_KitJoint != nullptr)
        Create();
}

// HingeJoint.

void HingeJoint::RegisterClass() {
    Joint::RegisterClass();
    ::RegisterClass(kClassID, Joint::kClassID, "HingeJoint", sizeof(HingeJoint),
                    &ProduceObject<HingeJoint>, false);
}

template <class TransferFunction> void HingeJoint::Transfer(TransferFunction& transfer) {
    // Each bool is padded before the struct after it, so the Align calls belong to the stored
    // layout.
    TransferBase(transfer, true, true);
    transfer.Transfer(m_UseSpring, "m_UseSpring");
    transfer.Align();
    transfer.Transfer(m_Spring, "m_Spring");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_Limits, "m_Limits");
    TransferBreak(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(HingeJoint)

int HingeJoint::KitKind() const {
    return int(physkit::JointKind::kRevolute);
}

void HingeJoint::FillDescriptor(physkit::JointDesc& desc) {
    // Stored limits that are not numbers count as 0 (infinities clamp below).
    float low = std::isnan(m_Limits.min) ? 0.0f : m_Limits.min;
    float high = std::isnan(m_Limits.max) ? 0.0f : m_Limits.max;
    // Works on copies, so m_Limits keeps the value it was given. A minimum of -400 logs the error
    // and is used as -360 degrees, about -6.2832 radians.
    for (float* v : {&low, &high})
        if (*v < -360.0f || *v > 360.0f) {
            ONDRA_ERROR("Joint limits for hinge joint out of bounds. Limits need to be between "
                        "-360 and 360 degrees.");
            *v = std::clamp(*v, -360.0f, 360.0f);
        }
    physkit::JointLimitHalf lower{Radians(low), m_Limits.minBounce, m_Limits.minHardness};
    physkit::JointLimitHalf upper{Radians(high), m_Limits.maxBounce, m_Limits.maxHardness};
    // The whole halves are swapped, so bounce and hardness travel with their angle. A minimum of
    // 90 and a maximum of 0 give a lower limit of 0 that carries the maximum's bounce.
    if (lower.value > upper.value)
        std::swap(lower, upper);
    desc.limitLow = lower;
    desc.limitHigh = upper;
    // Velocity, limits and spring target are set in degrees and handed over in radians; forces and
    // spring constants pass unchanged.
    desc.motorVelocity = Radians(m_Motor.targetVelocity);
    desc.motorMaxForce = m_Motor.force;
    desc.motorFreeSpin = m_Motor.freeSpin != 0;
    desc.spring = m_Spring.spring;
    desc.damper = m_Spring.damper;
    desc.springTarget = Radians(m_Spring.targetPosition);
    // Assigned rather than merged, so a switch that was turned off also disappears from a live
    // joint's flags. Limits and spring without a motor give 1 | 4 = 5.
    desc.revoluteFlags = (m_UseLimits ? 1u : 0u) | (m_UseMotor ? 2u : 0u) | (m_UseSpring ? 4u : 0u);
}

// Takes the limits unchecked, since FillDescriptor handles range and order. As in the setters
// below, a live joint is updated at once through Create.
void HingeJoint::SetLimits(const JointLimits& limits) {
    m_Limits = limits;
    if (m_KitJoint != nullptr)
        Create();
}
void HingeJoint::SetSpring(const JointSpring& spring) {
    m_Spring = spring;
    if (m_KitJoint != nullptr)
        Create();
}
void HingeJoint::SetMotor(const JointMotor& motor) {
    m_Motor = motor;
    if (m_KitJoint != nullptr)
        Create();
}
void HingeJoint::SetUseLimits(bool use) {
    m_UseLimits = use;
    if (m_KitJoint != nullptr)
        Create();
}
void HingeJoint::SetUseMotor(bool use) {
    m_UseMotor = use;
    if (m_KitJoint != nullptr)
        Create();
}
void HingeJoint::SetUseSpring(bool use) {
    m_UseSpring = use;
    if (m_KitJoint != nullptr)
        Create();
}

// FixedJoint.

void FixedJoint::RegisterClass() {
    Joint::RegisterClass();
    ::RegisterClass(kClassID, Joint::kClassID, "FixedJoint", sizeof(FixedJoint),
                    &ProduceObject<FixedJoint>, false);
}

template <class TransferFunction> void FixedJoint::Transfer(TransferFunction& transfer) {
    // No frame is stored for this joint, only the connected body and the break settings.
    TransferBase(transfer, false, false);
    TransferBreak(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(FixedJoint)

int FixedJoint::KitKind() const {
    return int(physkit::JointKind::kD6);
}

void FixedJoint::FillDescriptor(physkit::JointDesc& desc) {
    // With nothing free to move, the bodies keep the relative pose they had when the frames were
    // computed.
    LockAll(desc);
}

// SpringJoint.

SpringJoint::SpringJoint(MemLabelId label, ObjectCreationMode mode) : Joint(label, mode) {}

void SpringJoint::RegisterClass() {
    Joint::RegisterClass();
    ::RegisterClass(kClassID, Joint::kClassID, "SpringJoint", sizeof(SpringJoint),
                    &ProduceObject<SpringJoint>, false);
}

void SpringJoint::Reset() {
    Joint::Reset();
    m_MinDistance = 0.0f;
    m_MaxDistance = 0.5f;
    m_Spring = 2.0f;
    m_Damper = 0.2f;
}

template <class TransferFunction> void SpringJoint::Transfer(TransferFunction& transfer) {
    // The axis is left out of the stored layout, as the settings here are distances and a spring.
    TransferBase(transfer, true, false);
    transfer.Transfer(m_Spring, "m_Spring");
    transfer.Transfer(m_Damper, "m_Damper");
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    TransferBreak(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(SpringJoint)

int SpringJoint::KitKind() const {
    return int(physkit::JointKind::kDistance);
}

void SpringJoint::FillDescriptor(physkit::JointDesc& desc) {
    // Stored values that are not finite count as 0.
    desc.spring = FiniteOr(m_Spring, 0.0f);
    desc.damper = FiniteOr(m_Damper, 0.0f);
    const float lo = FiniteOr(m_MinDistance, 0.0f);
    const float hi = FiniteOr(m_MaxDistance, 0.0f);
    // The two distances may be given in either order: a minimum of 2 with a maximum of 0.5 works
    // as the range 0.5 to 2.
    desc.minDistance = std::min(lo, hi);
    desc.maxDistance = std::max(lo, hi);
    desc.distanceFlags |= 7u;
}

void SpringJoint::SetSpring(float spring) {
    // A setter refuses a bad value and keeps the old one, whereas a bad stored value counts as 0
    // in FillDescriptor.
    if (!IsFiniteValue(spring))
        return;
    m_Spring = spring;
    if (m_KitJoint != nullptr)
        Create();
}
void SpringJoint::SetDamper(float damper) {
    if (!IsFiniteValue(damper))
        return;
    m_Damper = damper;
    if (m_KitJoint != nullptr)
        Create();
}
void SpringJoint::SetMinDistance(float distance) {
    if (!IsFiniteValue(distance))
        return;
    m_MinDistance = distance;
    if (m_KitJoint != nullptr)
        Create();
}
void SpringJoint::SetMaxDistance(float distance) {
    if (!IsFiniteValue(distance))
        return;
    m_MaxDistance = distance;
    if (m_KitJoint != nullptr)
        Create();
}

// CharacterJoint.

CharacterJoint::CharacterJoint(MemLabelId label, ObjectCreationMode mode) : Joint(label, mode) {
    // The same four angles appear in Reset and as fallbacks in CheckConsistency; change them
    // together.
    m_LowTwistLimit.limit = -20.0f;
    m_HighTwistLimit.limit = 70.0f;
    m_Swing1Limit.limit = 40.0f;
    m_Swing2Limit.limit = 0.0f;
}

void CharacterJoint::RegisterClass() {
    Joint::RegisterClass();
    ::RegisterClass(kClassID, Joint::kClassID, "CharacterJoint", sizeof(CharacterJoint),
                    &ProduceObject<CharacterJoint>, false);
}

void CharacterJoint::Reset() {
    Joint::Reset();
    m_SwingAxis = Vector3f(0, 1, 0);
    m_DriveSpring = 50.0f;
    m_DriveDamper = 5.0f;
    m_DriveForceLimit = 20.0f;
    m_LowTwistLimit = SoftJointLimit{-20.0f, 0, 0, 0};
    m_HighTwistLimit = SoftJointLimit{70.0f, 0, 0, 0};
    m_Swing1Limit = SoftJointLimit{40.0f, 0, 0, 0};
    m_Swing2Limit = SoftJointLimit{0.0f, 0, 0, 0};
}

void CharacterJoint::CheckConsistency() {
    Joint::CheckConsistency();
    // NaN passes std::clamp: limits that are not numbers take the defaults.
    m_LowTwistLimit.limit = std::clamp(FiniteOr(m_LowTwistLimit.limit, -20.0f), -180.0f, 180.0f);
    m_HighTwistLimit.limit = std::clamp(FiniteOr(m_HighTwistLimit.limit, 70.0f), -180.0f, 180.0f);
    // A swing limit has no negative side, so -10 becomes 0, while a twist limit may lie anywhere
    // from -180 to 180.
    m_Swing1Limit.limit = std::clamp(FiniteOr(m_Swing1Limit.limit, 40.0f), 0.0f, 180.0f);
    m_Swing2Limit.limit = std::clamp(FiniteOr(m_Swing2Limit.limit, 0.0f), 0.0f, 180.0f);
}

template <class TransferFunction> void CharacterJoint::Transfer(TransferFunction& transfer) {
    // The drive settings are not part of the stored layout, so loading does not change them.
    TransferBase(transfer, true, true);
    TransferJointVector3(transfer, m_SwingAxis, "m_SwingAxis");
    transfer.Transfer(m_LowTwistLimit, "m_LowTwistLimit");
    transfer.Transfer(m_HighTwistLimit, "m_HighTwistLimit");
    transfer.Transfer(m_Swing1Limit, "m_Swing1Limit");
    transfer.Transfer(m_Swing2Limit, "m_Swing2Limit");
    TransferBreak(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(CharacterJoint)

int CharacterJoint::KitKind() const {
    return int(physkit::JointKind::kD6);
}

// Besides the frame, this records m_FrameRotation, which AfterCreate needs; the frames are
// therefore computed before the drive target is set.
void CharacterJoint::CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) {
    Transform* t = TransformOf(this);
    axis = SqrMagnitude(m_Axis) < 1e-5f ? Vector3f(1, 0, 0) : m_Axis;
    // The swing axis supplies the normal directly, so unlike in the base version the anchor has no
    // influence on it. Both axes are made perpendicular in local space and then only rotated, so
    // scale cannot skew them.
    normal = m_SwingAxis;
    OrthoNormalizeAxes(axis, normal);
    anchor = t != nullptr ? t->TransformPoint(m_Anchor) : m_Anchor;
    const Quaternionf rotation = t != nullptr ? t->GetRotation() : Quaternionf(0, 0, 0, 1);
    axis = physics_detail::Rotate(rotation, axis);
    normal = physics_detail::Rotate(rotation, normal);
    // The cross product completes a right-handed basis, whose three vectors become the matrix
    // columns below.
    const Vector3f third = Cross(axis, normal);
    Matrix3x3f basis;
    for (int r = 0; r < 3; ++r) {
        // Reads x, y, z by index, which relies on the three floats lying next to each other in
        // Vector3f.
        basis.Get(r, 0) = (&axis.x)[r];
        basis.Get(r, 1) = (&normal.x)[r];
        basis.Get(r, 2) = (&third.x)[r];
    }
    Quaternionf q;
    MatrixToQuaternion(basis, q);
    // What remains after the object's own rotation is taken out. With axis (1, 0, 0) and swing
    // axis (0, 1, 0) the basis equals the object's rotation, and the result is the identity
    // rotation.
    m_FrameRotation = q * Conjugate(rotation);
}

void CharacterJoint::FillDescriptor(physkit::JointDesc& desc) {
    // The bodies may not drift apart; only the three rotations move, each within its limits.
    for (int& m : desc.linearMotion)
        m = physkit::kMotionLocked;
    desc.twistMotion = desc.swing1Motion = desc.swing2Motion = physkit::kMotionLimited;
    desc.twistLow = ToKitLimit(m_LowTwistLimit, true);
    desc.twistHigh = ToKitLimit(m_HighTwistLimit, true);
    // Keeps low below high by swapping the whole limits, so spring and damper stay with their
    // angle.
    if (desc.twistLow.value > desc.twistHigh.value)
        std::swap(desc.twistLow, desc.twistHigh);
    desc.swing1Limit = ToKitLimit(m_Swing1Limit, true);
    desc.swing2Limit = ToKitLimit(m_Swing2Limit, true);
    const physkit::JointDrive drive{m_RotationDriveMode, m_DriveSpring, m_DriveDamper,
                                    m_DriveForceLimit};
    // One drive serves swing, twist and slerp, so the same strength applies whichever of them the
    // kit uses.
    desc.swingDrive = desc.twistDrive = desc.slerpDrive = drive;
    desc.driveAngularVelocity = ToKit(m_TargetAngularVelocity);
    // The same bit that ConfigurableJoint sets when its m_RotationDriveMode is not 0.
    desc.d6Flags = 1u;
}

void CharacterJoint::AfterCreate() {
    Transform* t = TransformOf(this);
    Quaternionf q0 = t != nullptr ? t->GetRotation() : Quaternionf(0, 0, 0, 1);
    const float length = Magnitude(q0);
    // The quaternion is brought to unit length because the conjugates below act as inverses only
    // then; one too short to normalize counts as no rotation.
    q0 = length < 1e-5f ? Quaternionf(0, 0, 0, 1) : q0 / length;
    // Taken again after each Create, so changing a limit on a live joint records the rotation of
    // that moment.
    m_CreationRotation = q0;
    const Quaternionf r = m_FrameRotation;
    // Carries the object's rotation over into the joint frame and inverts it. If m_FrameRotation
    // is the identity, the target is just the inverse of the object's rotation.
    const Quaternionf target = Conjugate(r * q0 * Conjugate(r));
    m_KitJoint->SetDriveOrientation(physkit::Quat{target.x, target.y, target.z, target.w});
}

void CharacterJoint::SetSwingAxis(const Vector3f& axis) {
    if (!IsFiniteValue(axis))
        return;
    m_SwingAxis = axis;
    ApplyFrames(1);
}
void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& limit) {
    // The limit is stored as given; CheckConsistency is where the angle is clamped.
    m_LowTwistLimit = limit;
    if (m_KitJoint != nullptr)
        Create();
}
void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& limit) {
    m_HighTwistLimit = limit;
    if (m_KitJoint != nullptr)
        Create();
}
void CharacterJoint::SetSwing1Limit(const SoftJointLimit& limit) {
    m_Swing1Limit = limit;
    if (m_KitJoint != nullptr)
        Create();
}
void CharacterJoint::SetSwing2Limit(const SoftJointLimit& limit) {
    m_Swing2Limit = limit;
    if (m_KitJoint != nullptr)
        Create();
}

// ConfigurableJoint.

ConfigurableJoint::ConfigurableJoint(MemLabelId label, ObjectCreationMode mode)
    : Joint(label, mode) {
    // Every field holds its reset value before a file or a reset gives it one.
    ConfigurableJoint::Reset();
}

void ConfigurableJoint::RegisterClass() {
    Joint::RegisterClass();
    ::RegisterClass(kClassID, Joint::kClassID, "ConfigurableJoint", sizeof(ConfigurableJoint),
                    &ProduceObject<ConfigurableJoint>, false);
}

void ConfigurableJoint::Reset() {
    Joint::Reset();
    // Motions go into the descriptor unconverted, so these numbers are the kit's own motion
    // values.
    m_XMotion = m_YMotion = m_ZMotion = 2;
    m_AngularXMotion = m_AngularYMotion = m_AngularZMotion = 2;
    m_LinearLimit = m_LowAngularXLimit = m_HighAngularXLimit = SoftJointLimit{};
    m_AngularYLimit = m_AngularZLimit = SoftJointLimit{};
    m_XDrive = m_YDrive = m_ZDrive = JointDrive{};
    m_AngularYZDrive = m_AngularXDrive = m_SlerpDrive = JointDrive{};
    m_ProjectionMode = 0;
    m_ProjectionDistance = 0.1f;
    m_ProjectionAngle = 5.0f;
    m_RotationDriveMode = 0;
    m_ConfiguredInWorldSpace = false;
    m_SwapBodies = false;
    m_TargetPosition = Vector3f(0, 0, 0);
    m_TargetRotation = Quaternionf(0, 0, 0, 1);
    m_TargetVelocity = Vector3f(0, 0, 0);
    m_TargetAngularVelocity = Vector3f(0, 0, 0);
    m_SecondaryAxis = Vector3f(0, 1, 0);
}

template <class TransferFunction> void ConfigurableJoint::Transfer(TransferFunction& transfer) {
    TransferBase(transfer, true, true);
    TransferJointVector3(transfer, m_SecondaryAxis, "m_SecondaryAxis");
    transfer.Transfer(m_XMotion, "m_XMotion");
    transfer.Transfer(m_YMotion, "m_YMotion");
    transfer.Transfer(m_ZMotion, "m_ZMotion");
    transfer.Transfer(m_AngularXMotion, "m_AngularXMotion");
    transfer.Transfer(m_AngularYMotion, "m_AngularYMotion");
    transfer.Transfer(m_AngularZMotion, "m_AngularZMotion");
    transfer.Transfer(m_LinearLimit, "m_LinearLimit");
    transfer.Transfer(m_LowAngularXLimit, "m_LowAngularXLimit");
    transfer.Transfer(m_HighAngularXLimit, "m_HighAngularXLimit");
    transfer.Transfer(m_AngularYLimit, "m_AngularYLimit");
    transfer.Transfer(m_AngularZLimit, "m_AngularZLimit");
    TransferJointVector3(transfer, m_TargetPosition, "m_TargetPosition");
    TransferJointVector3(transfer, m_TargetVelocity, "m_TargetVelocity");
    transfer.Transfer(m_XDrive, "m_XDrive");
    transfer.Transfer(m_YDrive, "m_YDrive");
    transfer.Transfer(m_ZDrive, "m_ZDrive");
    TransferJointQuaternion(transfer, m_TargetRotation, "m_TargetRotation");
    TransferJointVector3(transfer, m_TargetAngularVelocity, "m_TargetAngularVelocity");
    transfer.Transfer(m_RotationDriveMode, "m_RotationDriveMode");
    transfer.Transfer(m_AngularXDrive, "m_AngularXDrive");
    transfer.Transfer(m_AngularYZDrive, "m_AngularYZDrive");
    transfer.Transfer(m_SlerpDrive, "m_SlerpDrive");
    transfer.Transfer(m_ProjectionMode, "m_ProjectionMode");
    transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
    transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
    transfer.Transfer(m_ConfiguredInWorldSpace, "m_ConfiguredInWorldSpace");
    // The two bools are stored back to back and padded once, after the second.
    transfer.Transfer(m_SwapBodies, "m_SwapBodies");
    transfer.Align();
    TransferBreak(transfer);
}

IMPLEMENT_OBJECT_SERIALIZE(ConfigurableJoint)

int ConfigurableJoint::KitKind() const {
    return int(physkit::JointKind::kD6);
}

void ConfigurableJoint::CalculateWorldFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) {
    Transform* t = TransformOf(this);
    axis = SqrMagnitude(m_Axis) < 1e-5f ? Vector3f(1, 0, 0) : m_Axis;
    normal = m_SecondaryAxis;
    OrthoNormalizeAxes(axis, normal);
    anchor = t != nullptr ? t->TransformPoint(m_Anchor) : m_Anchor;
    // When configured in world space the axes already are world directions and are not rotated.
    // The anchor is a local point in both cases.
    if (!m_ConfiguredInWorldSpace && t != nullptr) {
        axis = physics_detail::Rotate(t->GetRotation(), axis);
        normal = physics_detail::Rotate(t->GetRotation(), normal);
    }
}

void ConfigurableJoint::FillDescriptor(physkit::JointDesc& desc) {
    desc.linearMotion[0] = m_XMotion;
    desc.linearMotion[1] = m_YMotion;
    desc.linearMotion[2] = m_ZMotion;
    desc.twistMotion = m_AngularXMotion;
    desc.swing1Motion = m_AngularYMotion;
    desc.swing2Motion = m_AngularZMotion;
    // The only limit here that is a distance, so it is not converted to radians.
    desc.linearLimit = ToKitLimit(m_LinearLimit, false);
    desc.swing1Limit = ToKitLimit(m_AngularYLimit, true);
    desc.swing2Limit = ToKitLimit(m_AngularZLimit, true);
    desc.twistLow = ToKitLimit(m_LowAngularXLimit, true);
    desc.twistHigh = ToKitLimit(m_HighAngularXLimit, true);
    // Limits given in reverse are swapped whole: low 30 and high -10 work as -10 to 30 degrees.
    if (desc.twistLow.value > desc.twistHigh.value)
        std::swap(desc.twistLow, desc.twistHigh);
    desc.xDrive = ToKitDrive(m_XDrive);
    desc.yDrive = ToKitDrive(m_YDrive);
    desc.zDrive = ToKitDrive(m_ZDrive);
    desc.swingDrive = ToKitDrive(m_AngularYZDrive);
    desc.twistDrive = ToKitDrive(m_AngularXDrive);
    desc.slerpDrive = ToKitDrive(m_SlerpDrive);
    desc.projectionMode = m_ProjectionMode;
    desc.projectionDistance = m_ProjectionDistance;
    // The projection angle is stored in degrees, while the projection distance above passes
    // unchanged.
    desc.projectionAngle = Radians(m_ProjectionAngle);
    desc.d6Flags = m_RotationDriveMode != 0 ? 1u : 0u;
    desc.drivePosition = ToKit(m_TargetPosition);
    desc.driveOrientation = physkit::Quat{m_TargetRotation.x, m_TargetRotation.y,
                                          m_TargetRotation.z, m_TargetRotation.w};
    desc.driveLinearVelocity = ToKit(m_TargetVelocity);
    desc.driveAngularVelocity = ToKit(m_TargetAngularVelocity);
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3f& axis) {
    if (!IsFiniteValue(axis))
        return;
    m_SecondaryAxis = axis;
    // Only the axes depend on this field, so the anchors in the live joint are left alone.
    ApplyFrames(1);
}

void RegisterJointClasses() {
    // Joint itself gets no callback: the first of these classes to register adds it through
    // Joint::RegisterClass, and the later ones find its record in place.
    RegisterClassCallbacks(HingeJoint::kClassID, &HingeJoint::RegisterClass, nullptr, nullptr,
                           nullptr);
    RegisterClassCallbacks(FixedJoint::kClassID, &FixedJoint::RegisterClass, nullptr, nullptr,
                           nullptr);
    RegisterClassCallbacks(SpringJoint::kClassID, &SpringJoint::RegisterClass, nullptr, nullptr,
                           nullptr);
    RegisterClassCallbacks(CharacterJoint::kClassID, &CharacterJoint::RegisterClass, nullptr,
                           nullptr, nullptr);
    RegisterClassCallbacks(ConfigurableJoint::kClassID, &ConfigurableJoint::RegisterClass, nullptr,
                           nullptr, nullptr);
}
