/*
 * The component's own fields hold the wheel's settings, and a kit wheel shape, while one exists,
 * mirrors them. FillShape describes the whole wheel from the fields for a shape about to be made,
 * while each setter stores its value and then pushes just its part to the live shape and wakes the
 * body. Without a shape a setter only stores, so settings made early reach the wheel through
 * FillShape. Radius and travel are kept unscaled and multiplied by the world scale at each push.
 * TransformChanged, reached by message or from SetCenter, keeps the shape's pose on the body
 * current.
 */
#include "Physics/WheelCollider.h"
#include "Core/Math/FiniteValues.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Physics/PhysicsInternal.h"
#include "Physics/PhysicsManager.h"
#include "Physics/Rigidbody.h"
#include "Scene/Renderer/GameObjectBounds.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"
#include "physics/PhysicsKit.h"

#include <algorithm>
#include <cmath>

namespace {

// Floor for the scaled radius, the scaled travel and the mass. Its reciprocal is about
// kLargestInverseMass, so the inverse mass does not jump where the two cases meet.
constexpr float kSmallest = 1e-5f;
constexpr float kLargestInverseMass = 100000.0f;
const WheelFrictionCurve kResetCurve{1.0f, 20000.0f, 2.0f, 10000.0f, 1.0f};

template <class T> void TransferWheelVector(T& transfer, Vector3f& v, const char* name) {
    // True for transfer types that have EndArrayTransfer. These get the three floats wrapped in a
    // named node; for the others the wrapping calls are not even compiled, and just the floats
    // pass through.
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

template <class T> void TransferWheelSpring(T& transfer, JointSpring& s, const char* name) {
    constexpr bool kTree = requires {
        transfer.EndArrayTransfer();
    };
    if constexpr (kTree)
        transfer.BeginTransfer(name, "JointSpring", &s, 0);
    // The order of these calls is the order in the file, so moving one would make existing data
    // load into the wrong fields.
    transfer.Transfer(s.spring, "spring");
    transfer.Transfer(s.damper, "damper");
    transfer.Transfer(s.targetPosition, "targetPosition");
    if constexpr (kTree)
        transfer.EndTransfer();
}

template <class T> void TransferCurve(T& transfer, WheelFrictionCurve& c, const char* name) {
    constexpr bool kTree = requires {
        transfer.EndArrayTransfer();
    };
    if constexpr (kTree)
        transfer.BeginTransfer(name, "WheelFrictionCurve", &c, 0);
    transfer.Transfer(c.extremumSlip, "extremumSlip");
    transfer.Transfer(c.extremumValue, "extremumValue");
    transfer.Transfer(c.asymptoteSlip, "asymptoteSlip");
    transfer.Transfer(c.asymptoteValue, "asymptoteValue");
    transfer.Transfer(c.stiffnessFactor, "stiffnessFactor");
    if constexpr (kTree)
        transfer.EndTransfer();
}

physkit::TireFunction ToTire(const WheelFrictionCurve& c) {
    return physkit::TireFunction{c.extremumSlip, c.extremumValue, c.asymptoteSlip, c.asymptoteValue,
                                 c.stiffnessFactor};
}

// Exact comparison: a NaN in either spring makes them differ, so the setter then stores the new
// one.
bool SameSpring(const JointSpring& a, const JointSpring& b) {
    return a.spring == b.spring && a.damper == b.damper && a.targetPosition == b.targetPosition;
}

void OnWheelTransformChanged(Object* receiver, int, MessageData& data) {
    // The cast relies on InitializeClass registering this handler under the wheel's own class ID.
    static_cast<WheelCollider*>(receiver)->TransformChanged(data.GetInt());
}

} // namespace

// The fields a new component would otherwise leave unset start at their Reset values, so a
// wheel read from a file without them is still defined.
WheelCollider::WheelCollider(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode) {}

void WheelCollider::RegisterClass() {
    ::RegisterClass(kClassID, Collider::kClassID, "WheelCollider", sizeof(WheelCollider),
                    &ProduceObject<WheelCollider>, false);
}

void WheelCollider::InitializeClass() {
    RegisterMessageHandler(kClassID, EngineMessages::kOnTransformChanged, &OnWheelTransformChanged,
                           kMessageParamInt);
}

template <class TransferFunction> void WheelCollider::Transfer(TransferFunction& transfer) {
    // Goes straight to Component and skips Collider, which keeps the collider's material and
    // trigger flag out of the data. That is why m_Enabled has to be transferred by hand below.
    Component::Transfer(transfer);
    TransferWheelVector(transfer, m_Center, "m_Center");
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_SuspensionDistance, "m_SuspensionDistance");
    TransferWheelSpring(transfer, m_SuspensionSpring, "m_SuspensionSpring");
    transfer.Transfer(m_Mass, "m_Mass");
    TransferCurve(transfer, m_ForwardFriction, "m_ForwardFriction");
    TransferCurve(transfer, m_SidewaysFriction, "m_SidewaysFriction");
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(WheelCollider)

void WheelCollider::Reset() {
    Collider::Reset();
    // Plain assignments, unlike ResetToBounds: a live shape is not touched here, and takes the
    // fields when AwakeFromLoad pushes them.
    m_Center = Vector3f(0, 0, 0);
    m_SuspensionSpring = JointSpring{1.0f, 0.0f, 0.0f};
    m_ForwardFriction = kResetCurve;
    m_SidewaysFriction = kResetCurve;
    m_Radius = 1.0f;
    m_SuspensionDistance = 0.1f;
    m_Mass = 1.0f;
}

void WheelCollider::ResetToBounds() {
    AABB bounds;
    GameObject* go = GetGameObjectPtr();
    // Takes the fallback when there is no game object or no renderer bounds. With bounds, a half
    // height of 0.4 gives a radius of 0.4 and a travel of 0.04. Spring and mass keep their values
    // either way.
    if (go != nullptr && CalculateLocalAABBFromRenderer(*go, bounds) != 0) {
        SetCenter(bounds.center);
        SetRadius(bounds.extent.y);
        SetSuspensionDistance(0.1f * bounds.extent.y);
    } else {
        SetCenter(Vector3f(0, 0, 0));
        SetRadius(1.0f);
        SetSuspensionDistance(0.1f);
    }
    SetForwardFriction(kResetCurve);
    SetSidewaysFriction(kResetCurve);
}

void WheelCollider::ResetWithContext() {
    ResetToBounds();
}

void WheelCollider::AwakeFromLoad(AwakeFromLoadMode mode) {
    // A live wheel takes the fields just read.
    if (GetShape() != nullptr) {
        // Each setter is handed the value its field already holds, so its store is skipped and
        // only the push to the shape happens. This works because the setters push even when
        // nothing changed; an early return on equal values would leave the live wheel with its old
        // settings after a load.
        const Vector3f center = m_Center;
        SetCenter(center);
        SetRadius(m_Radius);
        SetSuspensionDistance(m_SuspensionDistance);
        SetSuspensionSpring(JointSpring(m_SuspensionSpring));
        SetForwardFriction(WheelFrictionCurve(m_ForwardFriction));
        SetSidewaysFriction(WheelFrictionCurve(m_SidewaysFriction));
        SetMass(m_Mass);
    }
    Collider::AwakeFromLoad(mode);
}

float WheelCollider::WorldScaleY() const {
    Transform* t = GetTransform();
    // A wheel without a transform counts as unscaled.
    return t != nullptr ? t->GetWorldScaleLossy().y : 1.0f;
}

float WheelCollider::GetScaledRadius() const {
    // The absolute value lets a mirrored transform work: radius 0.5 at scale -2 gives 1. A scale
    // of 0 gives the floor, so the kit is not handed a zero radius.
    return std::max(kSmallest, std::fabs(m_Radius * WorldScaleY()));
}

float WheelCollider::GetScaledSuspensionDistance() const {
    return std::max(kSmallest, std::fabs(m_SuspensionDistance * WorldScaleY()));
}

bool WheelCollider::PrepareShape() {
    // A wheel is never a trigger.
    m_IsTrigger = false;
    return true;
}

bool WheelCollider::AllowsStaticActor() {
    // The error is logged by the question itself, so each call that asks logs it again.
    ONDRA_ERROR_OBJECT("WheelCollider requires an attached Rigidbody to function.",
                       GetInstanceID());
    return false;
}

void WheelCollider::FillShape(physkit::ShapeDesc& desc) {
    desc.kind = physkit::ShapeKind::kWheel;
    physkit::WheelDesc& w = desc.wheel;
    w.radius = GetScaledRadius();
    w.suspensionTravel = GetScaledSuspensionDistance();
    w.spring = m_SuspensionSpring.spring;
    w.damper = m_SuspensionSpring.damper;
    w.targetValue = m_SuspensionSpring.targetPosition;
    w.longitudinal = ToTire(m_ForwardFriction);
    w.lateral = ToTire(m_SidewaysFriction);
    // A mass of 20 gives 0.05. Zero, negative or tiny masses take the cap, which also avoids
    // dividing by zero.
    w.inverseWheelMass = m_Mass < kSmallest ? kLargestInverseMass : 1.0f / m_Mass;
}

void WheelCollider::WakeBody() {
    if (physkit::Shape* shape = GetShape())
        shape->GetActor().WakeUp();
}

void WheelCollider::TransformChanged(int flags) {
    physkit::Shape* shape = GetShape();
    if (shape == nullptr)
        return;
    // The write-back moves the body's transforms: its wheels already sit right.
    PhysicsManager* manager = GetPhysicsManagerPtr();
    Rigidbody* body = GetRigidbody();
    // A scale change passes even while the messages are off, since radius and travel depend on the
    // scale and the write-back's pose says nothing about them.
    if (manager != nullptr && !manager->ColliderTransformMessagesEnabled() && body != nullptr &&
        (flags & kScaleChanged) == 0)
        return;
    if (body != nullptr) {
        Vector3f p;
        Quaternionf q;
        // If no relative pose can be worked out, the shape keeps the one it has.
        if (GetRelativeMatrix(body, p, q))
            shape->SetLocalPose(physics_detail::ToKitPose(p, q));
    }
    if ((flags & kScaleChanged) != 0)
        ScaleChanged();
    WakeBody();
}

void WheelCollider::SetCenter(const Vector3f& center) {
    if (!IsFiniteValue(center))
        return;
    if (center.x != m_Center.x || center.y != m_Center.y || center.z != m_Center.z)
        m_Center = center;
    // The flags leave out the scale, so a new centre refreshes the pose without resizing the
    // wheel.
    if (GetShape() != nullptr)
        TransformChanged(kPositionChanged | kRotationChanged);
}

void WheelCollider::SetRadius(float radius) {
    if (!IsFiniteValue(radius))
        return;
    if (radius != m_Radius)
        m_Radius = radius;
    if (physkit::Shape* shape = GetShape()) {
        // The kit takes the wheel description as a whole, so the current one is read, changed in
        // one place and set again. Starting from an empty description would wipe the spring, the
        // curves and the mass.
        physkit::WheelDesc w = shape->GetWheel();
        w.radius = GetScaledRadius();
        shape->SetWheel(w);
        WakeBody();
    }
}

void WheelCollider::SetSuspensionDistance(float distance) {
    if (!IsFiniteValue(distance))
        return;
    if (distance != m_SuspensionDistance)
        m_SuspensionDistance = distance;
    if (physkit::Shape* shape = GetShape()) {
        physkit::WheelDesc w = shape->GetWheel();
        // The field holds the unscaled travel; the kit gets the scaled one, as in FillShape.
        w.suspensionTravel = GetScaledSuspensionDistance();
        shape->SetWheel(w);
        WakeBody();
    }
}

void WheelCollider::SetSuspensionSpring(const JointSpring& spring) {
    if (!SameSpring(spring, m_SuspensionSpring))
        m_SuspensionSpring = spring;
    if (physkit::Shape* shape = GetShape()) {
        physkit::WheelDesc w = shape->GetWheel();
        w.spring = m_SuspensionSpring.spring;
        w.damper = m_SuspensionSpring.damper;
        w.targetValue = m_SuspensionSpring.targetPosition;
        shape->SetWheel(w);
        WakeBody();
    }
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve) {
    if (!(curve == m_ForwardFriction))
        m_ForwardFriction = curve;
    if (physkit::Shape* shape = GetShape()) {
        physkit::WheelDesc w = shape->GetWheel();
        // The forward curve acts along the rolling direction and the sideways curve across it.
        // Swapping the two would exchange grip when driving and when cornering.
        w.longitudinal = ToTire(m_ForwardFriction);
        shape->SetWheel(w);
        WakeBody();
    }
}

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve) {
    if (!(curve == m_SidewaysFriction))
        m_SidewaysFriction = curve;
    if (physkit::Shape* shape = GetShape()) {
        physkit::WheelDesc w = shape->GetWheel();
        w.lateral = ToTire(m_SidewaysFriction);
        shape->SetWheel(w);
        WakeBody();
    }
}

void WheelCollider::SetMass(float mass) {
    if (!IsFiniteValue(mass))
        return;
    // A new mass of 0 or below is stored as 1e-5. A mass equal to the stored one skips the floor,
    // which is how a small value from a file survives the pass through AwakeFromLoad.
    if (mass != m_Mass)
        m_Mass = std::max(kSmallest, mass);
    if (physkit::Shape* shape = GetShape()) {
        physkit::WheelDesc w = shape->GetWheel();
        // A mass read from a file may lie below the floor the setter keeps.
        w.inverseWheelMass = m_Mass < kSmallest ? kLargestInverseMass : 1.0f / m_Mass;
        shape->SetWheel(w);
        WakeBody();
    }
}

void RegisterWheelColliderClass() {
    RegisterClassCallbacks(WheelCollider::kClassID, &WheelCollider::RegisterClass,
                           &WheelCollider::InitializeClass, nullptr, nullptr);
}
