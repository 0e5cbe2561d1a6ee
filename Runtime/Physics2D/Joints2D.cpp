/*
 * Turns the serialized settings of the 2D joints into Box2D joints and keeps the two in step. A
 * change to a live joint goes through Recreate, which makes the bodies, destroys the old library
 * joint and calls the derived class's Create. Create bounds the settings, fills a Box2D definition
 * and passes it to CreateJoint, which adds the two bodies and stores the result in m_Joint. That
 * pointer is null whenever no library joint exists, and most setters then just store their value
 * for the next Create. The library joint's user data points back to its owner, so a joint that
 * goes away with a body can be cleared here too.
 */
#include "Physics2D/Joint2D.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/FormatString.h"
#include "Core/Log/LogMessage.h"
#include "Physics2D/Physics2D.h"
#include "Physics2D/Physics2DInternal.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Radians per degree: multiplying turns 180 into about 3.14159, and dividing, as in GetJointAngle,
// goes back to degrees.
constexpr float kDegrees = 0.017453292f;
constexpr float kLimit = 1000000.0f;

// A transfer that has EndArrayTransfer gets x and y wrapped in a named Vector2f node; for others
// the two floats go out bare and the name is not used. The choice is made at compile time, so a
// transfer without BeginTransfer still compiles.
template <class T> void TransferJointVector2(T& transfer, Vector2f& v, const char* name) {
    constexpr bool kTree = requires {
        transfer.EndArrayTransfer();
    };
    if constexpr (kTree)
        transfer.BeginTransfer(name, "Vector2f", &v, 0);
    transfer.Transfer(v.x, "x");
    transfer.Transfer(v.y, "y");
    if constexpr (kTree)
        transfer.EndTransfer();
}

// NaN is tested first because std::clamp would hand it back unchanged, its comparisons all being
// false. It becomes the lower bound, so a NaN distance ends as 0.005 and a NaN maximum force as 0.
float Clamp(float v, float lo, float hi) {
    return std::isnan(v) ? lo : std::clamp(v, lo, hi);
}

Transform* TransformOfComponent(const Component& c) {
    GameObject* go = c.GetGameObjectPtr();
    return go != nullptr ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr;
}

// Bodies that are made anew leave the joints on them to be made again. A joint outside the manager
// is passed over, since AddToManager makes its library joint later. The reference angle is kept,
// as this is the same joint going on.
void OnJointDependencies(Object* receiver, int, MessageData&) {
    auto* joint = static_cast<Joint2D*>(receiver);
    if (joint->IsAddedToManager())
        joint->Recreate(false);
}

} // namespace

template <class T> void JointMotor2D::Transfer(T& transfer) {
    transfer.Transfer(m_MotorSpeed, "m_MotorSpeed");
    transfer.Transfer(m_MaximumMotorForce, "m_MaximumMotorForce");
}
template <class T> void JointAngleLimit2D::Transfer(T& transfer) {
    transfer.Transfer(m_LowerAngle, "m_LowerAngle");
    transfer.Transfer(m_UpperAngle, "m_UpperAngle");
}
template <class T> void JointTranslationLimits2D::Transfer(T& transfer) {
    transfer.Transfer(m_LowerTranslation, "m_LowerTranslation");
    transfer.Transfer(m_UpperTranslation, "m_UpperTranslation");
}
template <class T> void JointSuspension2D::Transfer(T& transfer) {
    transfer.Transfer(m_DampingRatio, "m_DampingRatio");
    transfer.Transfer(m_Frequency, "m_Frequency");
    transfer.Transfer(m_Angle, "m_Angle");
}

// CreateJoint stored the owner in the user data. Clearing the owner's pointer keeps a later
// DestroyJoint from handing the world a joint that it has already freed.
void ForgetLibraryJoint2D(b2Joint* joint) {
    if (auto* owner = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer))
        owner->ForgetLibraryJoint();
}

// Joint2D.

Joint2D::Joint2D(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {
    SetEnabledFlagInternal(true);
}

// The call names Joint2D's own version: the derived parts are already gone here, so a virtual call
// could reach no further in any case.
Joint2D::~Joint2D() {
    Joint2D::DestroyJoint(true);
}

// The parent's record comes first. The checks matter because each derived class calls up this
// chain, so this runs once per joint class but must register only once. An abstract class passes
// no producer function.
void Joint2D::RegisterClass() {
    if (FindClassRecord(Behaviour::kClassID) == nullptr)
        Behaviour::RegisterClass();
    if (FindClassRecord(kClassID) == nullptr)
        ::RegisterClass(kClassID, Behaviour::kClassID, "Joint2D", sizeof(Joint2D), nullptr, true);
}

void Joint2D::InitializeClass() {
    RegisterMessageHandler(kClassID, EngineMessages::kRecreateRigidBodyDependencies2D,
                           &OnJointDependencies, kMessageParamNone);
}

void Joint2D::Reset() {
    Behaviour::Reset();
    m_CollideConnected = false;
    m_ConnectedRigidBody = 0;
}

// The order of the calls is the serialized layout, so fields can't be moved freely. The bool is
// followed by Align so that the reference after it starts on an aligned position.
template <class TransferFunction> void Joint2D::Transfer(TransferFunction& transfer) {
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_CollideConnected, "m_CollideConnected");
    transfer.Align();
    TransferObjectReference(transfer, m_ConnectedRigidBody, "PPtr<Rigidbody2D>",
                            "m_ConnectedRigidBody", 0);
}

IMPLEMENT_OBJECT_SERIALIZE(Joint2D)

void Joint2D::AwakeFromLoad(AwakeFromLoadMode mode) {
    Behaviour::AwakeFromLoad(mode);
    // Loading may have changed any field, so a joint already in the manager is made again from the
    // new values. One that is not there yet gets its library joint from AddToManager.
    if ((mode == kDefaultAwakeFromLoad ||
         (mode & kInstantiateOrCreateFromCodeAwakeFromLoad) != 0) &&
        IsAddedToManager())
        Recreate(false);
}

// Only a destroying deactivation forgets the reference angle. A joint that is merely switched off
// keeps it, so that switching it on again does not take the bodies' pose at that moment as the new
// zero.
void Joint2D::Deactivate(DeactivateOperation mode) {
    DestroyJoint(mode == kWillDestroySingleComponentDeactivate ||
                 mode == kWillDestroyGameObjectDeactivate);
    Behaviour::Deactivate(mode);
}

void Joint2D::AddToManager() {
    Recreate(false);
}

void Joint2D::RemoveFromManager() {
    DestroyJoint(false);
}

void Joint2D::SetCollideConnected(bool collide) {
    m_CollideConnected = collide;
    if (m_Joint != nullptr)
        Recreate(false);
}

// Tests the manager and not m_Joint, unlike the other setters: with the previous body missing
// there may be no library joint, and the new body can be what makes one possible.
void Joint2D::SetConnectedRigidBody(std::int32_t body) {
    m_ConnectedRigidBody = body;
    if (IsAddedToManager())
        Recreate(false);
}

// Also serves to take a joint down: when the game object is inactive or the component disabled,
// the old library joint is destroyed and none is made. Create may also decline, which leaves
// m_Joint null.
void Joint2D::Recreate(bool forgetReference) {
    GameObject* go = GetGameObjectPtr();
    const bool make = go != nullptr && go->IsActiveInHierarchy() && GetEnabled();
    // The bodies first, made when their rigid bodies are not awake yet. A body made here
    // remakes the joints of its hierarchy, this one among them, so the joint is destroyed
    // only afterwards and made once.
    if (make) {
        if (Rigidbody2D* own = OwnBody())
            own->MakeBodyOnDemand();
        bool missing = false;
        if (Rigidbody2D* other = ConnectedBody(missing))
            other->MakeBodyOnDemand();
    }
    // A virtual call that must come before Create: the hinge and the slider read the reference
    // angle off the old library joint here, and Create puts it into the new one.
    DestroyJoint(forgetReference);
    if (make)
        Create();
}

// The flag has no meaning at this level; the hinge and slider overrides act on it before calling
// down. Calling this without a library joint does nothing, so repeated teardown is harmless. If
// the world is already gone, the pointer is just dropped.
void Joint2D::DestroyJoint(bool) {
    if (m_Joint == nullptr)
        return;
    b2Joint* joint = std::exchange(m_Joint, nullptr);
    if (b2World* world = GetPhysics2DWorld())
        world->DestroyJoint(joint);
}

Rigidbody2D* Joint2D::OwnBody() const {
    GameObject* go = GetGameObjectPtr();
    return go != nullptr
               ? static_cast<Rigidbody2D*>(go->QueryComponentExactClass(Rigidbody2D::kClassID))
               : nullptr;
}

// Three outcomes: no ID set gives null with `missing` false, and most joints then use the ground
// body. An ID that does not resolve to a rigid body on an active game object gives null with
// `missing` true, and no joint is made. Otherwise the body is returned. Callers must look at
// `missing` to tell the two nulls apart.
Rigidbody2D* Joint2D::ConnectedBody(bool& missing) const {
    missing = false;
    if (m_ConnectedRigidBody == 0)
        return nullptr;
    Object* object = ResolveInstanceID(m_ConnectedRigidBody);
    auto* body = object != nullptr && object->IsDerivedFrom(Rigidbody2D::kClassID)
                     ? static_cast<Rigidbody2D*>(object)
                     : nullptr;
    GameObject* go = body != nullptr ? body->GetGameObjectPtr() : nullptr;
    if (go == nullptr || !go->IsActiveInHierarchy()) {
        missing = true;
        return nullptr;
    }
    return body;
}

// The last step of each Create, which has filled in the anchors and the joint's own settings by
// now. A false return before the library call leaves m_Joint as it was, which is null after
// Recreate's DestroyJoint.
bool Joint2D::CreateJoint(b2JointDef& def) {
    GameObject* go = GetGameObjectPtr();
    b2World* world = GetPhysics2DWorld();
    if (go == nullptr || !go->IsActiveInHierarchy() || world == nullptr)
        return false;
    Rigidbody2D* own = OwnBody();
    if (own == nullptr || own->GetBody() == nullptr)
        return false;
    bool missing = false;
    Rigidbody2D* other = ConnectedBody(missing);
    if (missing)
        return false;
    b2Body* a = own->GetBody();
    // With no connected body the joint holds its own body to the world. A connected rigid body
    // that has no library body yet gives null, and the joint is not made.
    b2Body* b = other != nullptr ? other->GetBody() : GetPhysics2DGroundBody();
    if (b == nullptr)
        return false;
    // Box2D requires two different bodies, so a rigid body connected to itself is reported as a
    // warning and refused.
    if (a == b) {
        LogMessage(FormatString("Cannot create 2D joint on '%s' as it connects to itself.\n",
                                go->GetName()),
                   0, "", __LINE__, kLogModeWarning, GetInstanceID());
        return false;
    }
    // Here `this` is a Joint2D pointer, the same type ForgetLibraryJoint2D casts back to. Storing
    // a pointer of another type would break that round trip.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    def.bodyA = a;
    def.bodyB = b;
    def.collideConnected = m_CollideConnected;
    m_Joint = world->CreateJoint(&def);
    // Box2D does not wake bodies when a joint is created, so sleeping ones would not respond to it
    // until something else woke them.
    a->SetAwake(true);
    b->SetAwake(true);
    return m_Joint != nullptr;
}

// AnchoredJoint2D.

void AnchoredJoint2D::RegisterClass() {
    Joint2D::RegisterClass();
    if (FindClassRecord(kClassID) == nullptr)
        ::RegisterClass(kClassID, Joint2D::kClassID, "AnchoredJoint2D", sizeof(AnchoredJoint2D),
                        nullptr, true);
}

void AnchoredJoint2D::Reset() {
    Joint2D::Reset();
    m_Anchor = m_ConnectedAnchor = Vector2f(0, 0);
}

template <class TransferFunction> void AnchoredJoint2D::Transfer(TransferFunction& transfer) {
    Joint2D::Transfer(transfer);
    TransferJointVector2(transfer, m_Anchor, "m_Anchor");
    TransferJointVector2(transfer, m_ConnectedAnchor, "m_ConnectedAnchor");
}

IMPLEMENT_OBJECT_SERIALIZE(AnchoredJoint2D)

void AnchoredJoint2D::CheckConsistency() {
    for (Vector2f* v : {&m_Anchor, &m_ConnectedAnchor})
        if (!std::isfinite(v->x) || !std::isfinite(v->y))
            *v = Vector2f(0, 0);
}

// CheckConsistency is virtual, so the derived class's other settings are bounded along with the
// anchor. The definition is read only at creation, which is why a live joint has to be made again.
void AnchoredJoint2D::SetAnchor(const Vector2f& anchor) {
    m_Anchor = anchor;
    CheckConsistency();
    if (m_Joint != nullptr)
        Recreate(false);
}

void AnchoredJoint2D::SetConnectedAnchor(const Vector2f& anchor) {
    m_ConnectedAnchor = anchor;
    CheckConsistency();
    if (m_Joint != nullptr)
        Recreate(false);
}

// Box2D bodies carry no scale, so it is multiplied into the anchors: an anchor of (0.5, 1) under a
// world scale of (2, 3) becomes (1, 3). Without a usable connected body the connected anchor keeps
// its values. A missing body needs no handling here, as CreateJoint refuses it.
void AnchoredJoint2D::LocalAnchors(float a[2], float b[2]) const {
    Transform* own = TransformOfComponent(*this);
    const Vector3f s = own != nullptr ? own->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    a[0] = m_Anchor.x * s.x;
    a[1] = m_Anchor.y * s.y;
    bool missing = false;
    Rigidbody2D* other = ConnectedBody(missing);
    Transform* t = other != nullptr ? TransformOfComponent(*other) : nullptr;
    const Vector3f c = t != nullptr ? t->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    b[0] = m_ConnectedAnchor.x * c.x;
    b[1] = m_ConnectedAnchor.y * c.y;
}

// DistanceJoint2D.

DistanceJoint2D::DistanceJoint2D(MemLabelId label, ObjectCreationMode mode)
    : AnchoredJoint2D(label, mode) {}

void DistanceJoint2D::RegisterClass() {
    AnchoredJoint2D::RegisterClass();
    ::RegisterClass(kClassID, AnchoredJoint2D::kClassID, "DistanceJoint2D", sizeof(DistanceJoint2D),
                    &ProduceObject<DistanceJoint2D>, false);
}

void DistanceJoint2D::Reset() {
    AnchoredJoint2D::Reset();
    m_Distance = 1.0f;
    m_MaxDistanceOnly = false;
}

template <class TransferFunction> void DistanceJoint2D::Transfer(TransferFunction& transfer) {
    AnchoredJoint2D::Transfer(transfer);
    transfer.Transfer(m_Distance, "m_Distance");
    transfer.Transfer(m_MaxDistanceOnly, "m_MaxDistanceOnly");
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(DistanceJoint2D)

void DistanceJoint2D::CheckConsistency() {
    AnchoredJoint2D::CheckConsistency();
    // Keeps the length above zero and finite: 0 becomes 0.005, and infinity becomes 1000000.
    m_Distance = Clamp(m_Distance, 0.005f, kLimit);
}

void DistanceJoint2D::SetDistance(float distance) {
    m_Distance = distance;
    CheckConsistency();
    if (m_Joint != nullptr)
        Recreate(false);
}

void DistanceJoint2D::SetMaxDistanceOnly(bool only) {
    m_MaxDistanceOnly = only;
    if (m_Joint != nullptr)
        Recreate(false);
}

// With a distance of 3 the bodies are held exactly 3 apart, or, with m_MaxDistanceOnly, may move
// freely anywhere from 0 to 3. Zero stiffness and damping mean that no spring acts between the
// limits.
void DistanceJoint2D::Create() {
    CheckConsistency();
    float a[2], b[2];
    LocalAnchors(a, b);
    b2DistanceJointDef def;
    def.localAnchorA.Set(a[0], a[1]);
    def.localAnchorB.Set(b[0], b[1]);
    def.length = m_Distance;
    // No rope joint in this library: a distance joint free up to its length.
    def.minLength = m_MaxDistanceOnly ? 0.0f : m_Distance;
    def.maxLength = m_Distance;
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    CreateJoint(def);
}

// HingeJoint2D.

HingeJoint2D::HingeJoint2D(MemLabelId label, ObjectCreationMode mode)
    : AnchoredJoint2D(label, mode) {}

void HingeJoint2D::RegisterClass() {
    AnchoredJoint2D::RegisterClass();
    ::RegisterClass(kClassID, AnchoredJoint2D::kClassID, "HingeJoint2D", sizeof(HingeJoint2D),
                    &ProduceObject<HingeJoint2D>, false);
}

void HingeJoint2D::Reset() {
    AnchoredJoint2D::Reset();
    m_UseMotor = false;
    m_Motor = JointMotor2D{};
    m_UseLimits = false;
    m_AngleLimits = JointAngleLimit2D{};
}

// The reference angle is not among the serialized fields. A freshly loaded hinge therefore takes
// it from the bodies' angles when its library joint is first made.
template <class TransferFunction> void HingeJoint2D::Transfer(TransferFunction& transfer) {
    AnchoredJoint2D::Transfer(transfer);
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_AngleLimits, "m_AngleLimits");
}

IMPLEMENT_OBJECT_SERIALIZE(HingeJoint2D)

void HingeJoint2D::CheckConsistency() {
    AnchoredJoint2D::CheckConsistency();
    m_Motor.m_MotorSpeed = Clamp(m_Motor.m_MotorSpeed, -kLimit, kLimit);
    m_Motor.m_MaximumMotorForce = Clamp(m_Motor.m_MaximumMotorForce, 0.0f, kLimit);
    // Only the size of the limits is bounded here. They may still be in the wrong order, which
    // Create puts right in the definition without changing the stored fields.
    m_AngleLimits.m_LowerAngle = Clamp(m_AngleLimits.m_LowerAngle, -kLimit, kLimit);
    m_AngleLimits.m_UpperAngle = Clamp(m_AngleLimits.m_UpperAngle, -kLimit, kLimit);
}

// Carries the hinge's zero across a remake. Say both bodies start at 0 degrees and the connected
// one has turned to 30: changing the motor saves the reference of 0, so the new joint still reads
// 30 and the limits stay where they were. Taken from the bodies again, the zero would move to the
// present pose. Without a library joint, an angle saved earlier stays valid.
void HingeJoint2D::DestroyJoint(bool forgetReference) {
    if (forgetReference) {
        m_HasReferenceAngle = false;
    } else if (m_Joint != nullptr) {
        m_ReferenceAngle = static_cast<b2RevoluteJoint*>(m_Joint)->GetReferenceAngle();
        m_HasReferenceAngle = true;
    }
    // Last, because the base class frees the library joint that the angle is read from.
    Joint2D::DestroyJoint(forgetReference);
}

void HingeJoint2D::SetUseMotor(bool use) {
    m_UseMotor = use;
    if (m_Joint != nullptr)
        Recreate(false);
}
void HingeJoint2D::SetMotor(const JointMotor2D& motor) {
    m_Motor = motor;
    CheckConsistency();
    if (m_Joint != nullptr)
        Recreate(false);
}
void HingeJoint2D::SetUseLimits(bool use) {
    m_UseLimits = use;
    if (m_Joint != nullptr)
        Recreate(false);
}
void HingeJoint2D::SetLimits(const JointAngleLimit2D& limits) {
    m_AngleLimits = limits;
    CheckConsistency();
    if (m_Joint != nullptr)
        Recreate(false);
}

// Measured from the reference angle, connected body relative to own body. Box2D does not wrap body
// angles, so the result can pass 360 after full turns.
float HingeJoint2D::GetJointAngle() const {
    return m_Joint != nullptr ? static_cast<b2RevoluteJoint*>(m_Joint)->GetJointAngle() / kDegrees
                              : 0.0f;
}

namespace {

// A null body stands for the ground body here, so callers must rule out a missing connected body
// first. A rigid body without a library body counts as angle 0.
float BodyAngle(const Rigidbody2D* body) {
    b2Body* b = body != nullptr ? body->GetBody() : GetPhysics2DGroundBody();
    return b != nullptr ? b->GetAngle() : 0.0f;
}

} // namespace

void HingeJoint2D::Create() {
    CheckConsistency();
    bool missing = false;
    Rigidbody2D* other = ConnectedBody(missing);
    if (missing)
        return;
    float a[2], b[2];
    LocalAnchors(a, b);
    b2RevoluteJointDef def;
    def.localAnchorA.Set(a[0], a[1]);
    def.localAnchorB.Set(b[0], b[1]);
    // Box2D's joint angle is body B's angle less body A's, less this reference. On a first
    // creation with the own body at 10 degrees and the connected one at 40, the reference is 30
    // and the joint starts at 0.
    def.referenceAngle =
        m_HasReferenceAngle ? m_ReferenceAngle : BodyAngle(other) - BodyAngle(OwnBody());
    def.enableLimit = m_UseLimits;
    def.lowerAngle = m_AngleLimits.m_LowerAngle * kDegrees;
    def.upperAngle = m_AngleLimits.m_UpperAngle * kDegrees;
    // Box2D expects the lower limit not to exceed the upper, so limits of 90 and -45 become -45 to
    // 90.
    if (def.lowerAngle > def.upperAngle)
        std::swap(def.lowerAngle, def.upperAngle);
    def.enableMotor = m_UseMotor;
    // The motor speed is in degrees per second, so 180 becomes about 3.14 radians per second. The
    // maximum force goes in as a torque without conversion.
    def.motorSpeed = m_Motor.m_MotorSpeed * kDegrees;
    def.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    CreateJoint(def);
}

// SliderJoint2D.

SliderJoint2D::SliderJoint2D(MemLabelId label, ObjectCreationMode mode)
    : AnchoredJoint2D(label, mode) {}

void SliderJoint2D::RegisterClass() {
    AnchoredJoint2D::RegisterClass();
    ::RegisterClass(kClassID, AnchoredJoint2D::kClassID, "SliderJoint2D", sizeof(SliderJoint2D),
                    &ProduceObject<SliderJoint2D>, false);
}

void SliderJoint2D::Reset() {
    AnchoredJoint2D::Reset();
    m_Angle = 0.0f;
    m_UseMotor = false;
    m_Motor = JointMotor2D{};
    m_UseLimits = false;
    m_TranslationLimits = JointTranslationLimits2D{};
}

template <class TransferFunction> void SliderJoint2D::Transfer(TransferFunction& transfer) {
    AnchoredJoint2D::Transfer(transfer);
    transfer.Transfer(m_Angle, "m_Angle");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_TranslationLimits, "m_TranslationLimits");
}

IMPLEMENT_OBJECT_SERIALIZE(SliderJoint2D)

void SliderJoint2D::DestroyJoint(bool forgetReference) {
    // As with the hinge, the angle outlives a remake. A slider locks the bodies' relative rotation
    // to it, so taking it afresh would make any small drift since the first creation permanent.
    if (forgetReference) {
        m_HasReferenceAngle = false;
    } else if (m_Joint != nullptr) {
        m_ReferenceAngle = static_cast<b2PrismaticJoint*>(m_Joint)->GetReferenceAngle();
        m_HasReferenceAngle = true;
    }
    Joint2D::DestroyJoint(forgetReference);
}

void SliderJoint2D::SetAngle(float degrees) {
    m_Angle = std::isfinite(degrees) ? degrees : 0.0f;
    if (m_Joint != nullptr)
        Recreate(false);
}
void SliderJoint2D::SetUseLimits(bool use) {
    m_UseLimits = use;
    if (m_Joint != nullptr)
        Recreate(false);
}
// Stores the limits as given; Create orders them and deals with values that are not finite.
void SliderJoint2D::SetLimits(const JointTranslationLimits2D& limits) {
    m_TranslationLimits = limits;
    if (m_Joint != nullptr)
        Recreate(false);
}

void SliderJoint2D::Create() {
    // The slider has no override of its own, so this covers just the anchors. Its angle, limits
    // and motor are bounded below, on the way into the definition.
    CheckConsistency();
    bool missing = false;
    Rigidbody2D* other = ConnectedBody(missing);
    if (missing)
        return;
    float a[2], b[2];
    LocalAnchors(a, b);
    b2PrismaticJointDef def;
    def.localAnchorA.Set(a[0], a[1]);
    def.localAnchorB.Set(b[0], b[1]);
    const float angle = (std::isfinite(m_Angle) ? m_Angle : 0.0f) * kDegrees;
    // The sliding direction in the own body's frame, so it turns with that body: 0 degrees gives
    // (1, 0) and 90 gives (0, 1).
    def.localAxisA.Set(std::cos(angle), std::sin(angle));
    def.referenceAngle =
        m_HasReferenceAngle ? m_ReferenceAngle : BodyAngle(other) - BodyAngle(OwnBody());
    def.enableLimit = m_UseLimits;
    def.lowerTranslation = m_TranslationLimits.m_LowerTranslation;
    def.upperTranslation = m_TranslationLimits.m_UpperTranslation;
    // Limits of 5 and -2 become -2 to 5. The negated test is also true for NaN, which a swap can't
    // cure; the next check then sets both limits to 0. An infinite limit ends the same way, so
    // enabled limits would hold the slider at its zero position.
    if (!(def.lowerTranslation <= def.upperTranslation))
        std::swap(def.lowerTranslation, def.upperTranslation);
    if (!std::isfinite(def.lowerTranslation) || !std::isfinite(def.upperTranslation))
        def.lowerTranslation = def.upperTranslation = 0.0f;
    def.enableMotor = m_UseMotor;
    def.maxMotorForce = Clamp(m_Motor.m_MaximumMotorForce, 0.0f, kLimit);
    def.motorSpeed = Clamp(m_Motor.m_MotorSpeed, -kLimit, kLimit) * kDegrees;
    CreateJoint(def);
}

// SpringJoint2D.

SpringJoint2D::SpringJoint2D(MemLabelId label, ObjectCreationMode mode)
    : AnchoredJoint2D(label, mode) {}

void SpringJoint2D::RegisterClass() {
    AnchoredJoint2D::RegisterClass();
    ::RegisterClass(kClassID, AnchoredJoint2D::kClassID, "SpringJoint2D", sizeof(SpringJoint2D),
                    &ProduceObject<SpringJoint2D>, false);
}

void SpringJoint2D::Reset() {
    AnchoredJoint2D::Reset();
    m_Distance = 1.0f;
    m_DampingRatio = 0.0f;
    m_Frequency = 1.0f;
}

template <class TransferFunction> void SpringJoint2D::Transfer(TransferFunction& transfer) {
    AnchoredJoint2D::Transfer(transfer);
    transfer.Transfer(m_Distance, "m_Distance");
    transfer.Transfer(m_DampingRatio, "m_DampingRatio");
    transfer.Transfer(m_Frequency, "m_Frequency");
}

IMPLEMENT_OBJECT_SERIALIZE(SpringJoint2D)

void SpringJoint2D::CheckConsistency() {
    AnchoredJoint2D::CheckConsistency();
    m_Distance = Clamp(m_Distance, 0.005f, kLimit);
    // A frequency of 0 is allowed and has a meaning: Create then makes a rigid link instead of a
    // spring. NaN ends up there too.
    m_Frequency = Clamp(m_Frequency, 0.0f, kLimit);
    m_DampingRatio = Clamp(m_DampingRatio, 0.0f, 1.0f);
}

// Takes the three values together so that a live joint is made again once, not three times.
void SpringJoint2D::SetSpring(float distance, float dampingRatio, float frequency) {
    m_Distance = distance;
    m_DampingRatio = dampingRatio;
    m_Frequency = frequency;
    CheckConsistency();
    if (m_Joint != nullptr)
        Recreate(false);
}

// Checks the own body before CreateJoint does, because the stiffness below is worked out from the
// bodies' masses.
void SpringJoint2D::Create() {
    CheckConsistency();
    Rigidbody2D* own = OwnBody();
    bool missing = false;
    Rigidbody2D* other = ConnectedBody(missing);
    if (missing || own == nullptr || own->GetBody() == nullptr)
        return;
    float a[2], b[2];
    LocalAnchors(a, b);
    b2DistanceJointDef def;
    def.localAnchorA.Set(a[0], a[1]);
    def.localAnchorB.Set(b[0], b[1]);
    def.length = m_Distance;
    b2Body* bodyB = other != nullptr ? other->GetBody() : GetPhysics2DGroundBody();
    // The stiffness is the effective mass times (2 pi f) squared. A body of mass 1 against a
    // static one at frequency 1 gets about 39.5, whatever the damping ratio. If the second body is
    // null the stiffness is skipped, and CreateJoint then refuses the joint.
    if (m_Frequency > 0.0f && bodyB != nullptr) {
        // A soft spring: the frequency and damping ratio as the library's stiffness.
        b2LinearStiffness(def.stiffness, def.damping, m_Frequency, m_DampingRatio, own->GetBody(),
                          bodyB);
        // The limits are opened wide so that only the spring pulls the bodies towards the
        // distance, which serves as its rest length.
        def.minLength = 0.0f;
        def.maxLength = b2_maxFloat;
    } else {
        // Equal limits make a stiff rod: a distance of 2 allows exactly 2.
        def.minLength = def.maxLength = m_Distance;
    }
    CreateJoint(def);
}

// WheelJoint2D.

WheelJoint2D::WheelJoint2D(MemLabelId label, ObjectCreationMode mode)
    : AnchoredJoint2D(label, mode) {}

void WheelJoint2D::RegisterClass() {
    AnchoredJoint2D::RegisterClass();
    ::RegisterClass(kClassID, AnchoredJoint2D::kClassID, "WheelJoint2D", sizeof(WheelJoint2D),
                    &ProduceObject<WheelJoint2D>, false);
}

void WheelJoint2D::Reset() {
    AnchoredJoint2D::Reset();
    m_Suspension = JointSuspension2D{};
    m_UseMotor = false;
    m_Motor = JointMotor2D{};
}

// Both structs are written through their own Transfer, so reordering fields there changes this
// layout as well.
template <class TransferFunction> void WheelJoint2D::Transfer(TransferFunction& transfer) {
    AnchoredJoint2D::Transfer(transfer);
    transfer.Transfer(m_Suspension, "m_Suspension");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
}

IMPLEMENT_OBJECT_SERIALIZE(WheelJoint2D)

void WheelJoint2D::CheckConsistency() {
    AnchoredJoint2D::CheckConsistency();
    m_Motor.m_MotorSpeed = Clamp(m_Motor.m_MotorSpeed, -kLimit, kLimit);
    m_Motor.m_MaximumMotorForce = Clamp(m_Motor.m_MaximumMotorForce, 0.0f, kLimit);
    m_Suspension.m_Angle = Clamp(m_Suspension.m_Angle, -kLimit, kLimit);
    m_Suspension.m_Frequency = Clamp(m_Suspension.m_Frequency, 0.0f, kLimit);
    m_Suspension.m_DampingRatio = Clamp(m_Suspension.m_DampingRatio, 0.0f, 1.0f);
}

void WheelJoint2D::SetUseMotor(bool use) {
    m_UseMotor = use;
    if (m_Joint != nullptr)
        Recreate(false);
}
void WheelJoint2D::SetMotor(const JointMotor2D& motor) {
    m_Motor = motor;
    CheckConsistency();
    if (m_Joint != nullptr)
        Recreate(false);
}

// The ground body is never used here. A set but unusable connected body also comes back as null,
// so `missing` needs no test of its own.
void WheelJoint2D::Create() {
    CheckConsistency();
    Rigidbody2D* own = OwnBody();
    bool missing = false;
    Rigidbody2D* other = ConnectedBody(missing);
    // Only with a connected rigid body.
    if (other == nullptr || other->GetBody() == nullptr || own == nullptr ||
        own->GetBody() == nullptr)
        return;
    float a[2], b[2];
    LocalAnchors(a, b);
    b2WheelJointDef def;
    def.localAnchorA.Set(a[0], a[1]);
    def.localAnchorB.Set(b[0], b[1]);
    // Degrees to radians: the default 90 gives 90 / 360 * 2 * 3.1415927, about 1.5708, and so an
    // axis of nearly (0, 1), straight up in the own body's frame. The connected body travels along
    // it.
    const float angle = m_Suspension.m_Angle / 360.0f * 2.0f * 3.1415927f;
    def.localAxisA.Set(std::cos(angle), std::sin(angle));
    def.enableMotor = m_UseMotor;
    def.maxMotorTorque = m_Motor.m_MaximumMotorForce;
    def.motorSpeed = m_Motor.m_MotorSpeed * kDegrees;
    // Both library bodies were checked above, as their masses are read here. Unlike SpringJoint2D,
    // a frequency of 0 does not stiffen the joint: it gives zero stiffness, so no spring acts
    // along the axis.
    b2LinearStiffness(def.stiffness, def.damping, m_Suspension.m_Frequency,
                      m_Suspension.m_DampingRatio, own->GetBody(), other->GetBody());
    CreateJoint(def);
}

// Parents are listed before the classes derived from them. Joint2D alone passes an initializer,
// the one that registers OnJointDependencies.
void RegisterJoint2DClasses() {
    RegisterClassCallbacks(Joint2D::kClassID, &Joint2D::RegisterClass, &Joint2D::InitializeClass,
                           nullptr, nullptr);
    RegisterClassCallbacks(AnchoredJoint2D::kClassID, &AnchoredJoint2D::RegisterClass, nullptr,
                           nullptr, nullptr);
    RegisterClassCallbacks(DistanceJoint2D::kClassID, &DistanceJoint2D::RegisterClass, nullptr,
                           nullptr, nullptr);
    RegisterClassCallbacks(HingeJoint2D::kClassID, &HingeJoint2D::RegisterClass, nullptr, nullptr,
                           nullptr);
    RegisterClassCallbacks(SliderJoint2D::kClassID, &SliderJoint2D::RegisterClass, nullptr, nullptr,
                           nullptr);
    RegisterClassCallbacks(SpringJoint2D::kClassID, &SpringJoint2D::RegisterClass, nullptr, nullptr,
                           nullptr);
    RegisterClassCallbacks(WheelJoint2D::kClassID, &WheelJoint2D::RegisterClass, nullptr, nullptr,
                           nullptr);
}
