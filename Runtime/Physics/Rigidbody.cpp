/*
 * Keeps a physics actor in step with a game object. Settings live in the component's fields and
 * are copied to the actor, so they outlast an actor that is released and made again. AwakeFromLoad
 * repairs the loaded values, has Create pick the scene, pushes settings and pose, and lists the
 * body with the physics manager. Create and ReleaseActor change m_Actor, the scene flags and the
 * colliders' shapes together. Transform messages arrive through TransformChanged, while
 * SetPosition and SetRotation write the actor directly; m_TransformLeads notes which side last
 * drove a kinematic body.
 */
#include "Physics/Rigidbody.h"
#include "Core/Math/FiniteValues.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Physics/Collider.h"
#include "Physics/PhysicsInternal.h"
#include "Physics/PhysicsManager.h"
#include "Scene/AnimatorMoveRecord.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"
#include "Time/TimeManager.h"
#include "physics/PhysicsKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

using physics_detail::FromKit;
using physics_detail::ToKit;

namespace {

// The receiver is cast without a check, which holds because InitializeClass registers this handler
// under the Rigidbody class ID.
void OnBodyTransformChanged(Object* receiver, int, MessageData& data) {
    static_cast<Rigidbody*>(receiver)->TransformChanged(data.GetInt());
}
void OnBodyRootMotion(Object* receiver, int, MessageData& data) {
    // A message without a record is ignored, so ApplyRootMotion can take its record by reference.
    if (auto* record = data.GetPointer<AnimatorMoveRecord>())
        static_cast<Rigidbody*>(receiver)->ApplyRootMotion(*record);
}

// One NaN or infinite component is enough to refuse the whole rotation.
bool IsFiniteRotation(const Quaternionf& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Null when the component has no game object or the game object has no transform; callers test for
// it before they read a pose.
Transform* TransformOf(const Component& c) {
    GameObject* go = c.GetGameObjectPtr();
    return go != nullptr ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr;
}

} // namespace

Rigidbody::Rigidbody(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}

// The colliders give up their shapes but are not made again, unlike in WillDestroyComponent, where
// they outlive the body.
Rigidbody::~Rigidbody() {
    ReleaseActor(false);
}

// The base class must have its record before a derived class can name it as parent, so Component
// is registered first if nobody has done so yet.
void Rigidbody::RegisterClass() {
    if (FindClassRecord(ClassID_Component) == nullptr)
        Component::RegisterClass();
    ::RegisterClass(kClassID, ClassID_Component, "Rigidbody", sizeof(Rigidbody),
                    &ProduceObject<Rigidbody>, false);
}

void Rigidbody::InitializeClass() {
    RegisterMessageHandler(kClassID, EngineMessages::kOnTransformChanged, &OnBodyTransformChanged,
                           kMessageParamInt);
    RegisterMessageHandler(kClassID, EngineMessages::kOnAnimatorMoveBuiltin, &OnBodyRootMotion,
                           kMessageParamRootMotion);
}

// The order of the calls is the stored layout, so moving, adding or removing a field changes the
// data format and calls for a new version number.
template <class TransferFunction> void Rigidbody::Transfer(TransferFunction& transfer) {
    Component::Transfer(transfer);
    // Only transfer types that have EndArrayTransfer are given the version; for the others this
    // line is dropped at compile time, so they need no SetVersion.
    if constexpr (requires { transfer.EndArrayTransfer(); })
        transfer.SetVersion(2);
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_Drag, "m_Drag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    // Two bools and one 8-bit value come before this point; the padding realigns the stream for
    // the 32-bit fields that follow.
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}

IMPLEMENT_OBJECT_SERIALIZE(Rigidbody)

void Rigidbody::Reset() {
    Component::Reset();
    m_Mass = 1.0f;
    m_Drag = 0.0f;
    m_AngularDrag = 0.05f;
    m_UseGravity = true;
    m_IsKinematic = false;
    m_Constraints = 0;
    m_CollisionDetection = 0;
    m_Interpolate = 0;
    m_TransformLeads = false;
    // A reset can hit a live body, so the defaults must reach its actor too. Without an actor this
    // does nothing, and Create pushes them later.
    PushSettings();
    UpdateInterpolationEntry();
}

void Rigidbody::CheckConsistency() {
    Component::CheckConsistency();
    // NaN passes std::max: a stored value that is not finite becomes the default, so it never
    // reaches the body (and what rests on it).
    m_Mass = std::isfinite(m_Mass) ? std::max(m_Mass, 1e-7f) : 1.0f;
    if (!std::isfinite(m_Drag))
        m_Drag = 0.0f;
    if (!std::isfinite(m_AngularDrag))
        m_AngularDrag = 0.05f;
    // The field is unsigned, so testing the upper end covers every bad value: a stored 7 becomes
    // 0.
    if (m_Interpolate > 2)
        m_Interpolate = 0;
}

// Sends the whole set of stored settings to the actor. Create needs this for a fresh actor, and
// AwakeFromLoad calls it again because Create returns early when the actor is already in the right
// scene.
void Rigidbody::PushSettings() {
    if (m_Actor == nullptr)
        return;
    m_Actor->SetKinematic(m_IsKinematic);
    m_Actor->SetDamping(m_Drag, m_AngularDrag);
    m_Actor->SetGravityEnabled(m_UseGravity);
    // Loaded constraint bits are not masked by CheckConsistency, so it happens here. Only bits 1
    // to 6 get through: a stored -1 is sent as 0x7E, a stored 0x81 as 0.
    m_Actor->SetConstraints(std::uint32_t(m_Constraints) & 0x7Eu);
    m_Actor->SetContinuous(m_CollisionDetection);
    UpdateMassProperties();
}

// Places the actor where the transform is, without touching its velocities.
void Rigidbody::SetActorPoseFromTransform() {
    Transform* t = TransformOf(*this);
    if (m_Actor == nullptr || t == nullptr)
        return;
    physkit::Pose pose = physics_detail::ToKitPose(t->GetPosition(), t->GetRotation());
    m_Actor->SetGlobalPose(pose);
    // A kinematic body also has a move target. It is set to the same pose, so an older target
    // cannot pull the body away from where it was just placed.
    if (m_IsKinematic) {
        m_Actor->MoveKinematic(pose);
        m_TransformLeads = true;
    }
}

// Makes the actor on first use and otherwise moves it between scenes by releasing it and making a
// new one. With the actor already in the wanted scene, or with no such scene, nothing changes.
void Rigidbody::Create(bool active) {
    physkit::Scene* target = active ? GetDynamicsScene() : GetHoldingScene();
    if (target == nullptr)
        return;
    if (m_Actor != nullptr && active == m_InDynamicsScene)
        return;
    // The state must be copied out before ReleaseActor, since the old actor is gone afterwards.
    physkit::BodyState carried;
    bool carry = false;
    if (m_Actor != nullptr) {
        carried = m_Actor->GetState();
        carry = true;
        ReleaseActor(true);
    }
    Transform* t = TransformOf(*this);
    physkit::Pose pose = t != nullptr
                             ? physics_detail::ToKitPose(t->GetPosition(), t->GetRotation())
                             : physkit::Pose{};
    m_Actor = target->CreateActor(true, pose, this);
    // Both flags are set even if no actor was made; the null test on m_Actor has to come first
    // wherever they matter.
    m_ActorInHolding = !active;
    m_InDynamicsScene = active;
    if (m_Actor == nullptr)
        return;
    if (GameObject* go = GetGameObjectPtr())
        m_Actor->SetLayer(go->GetLayer());
    m_Actor->SetReportGroup(ActorGroup());
    PushSettings();
    // Velocities go back in after PushSettings, when the new actor has its final mode. A kinematic
    // body does not get them back.
    if (carry && !m_IsKinematic) {
        m_Actor->SetLinearVelocity(carried.linearVelocity);
        m_Actor->SetAngularVelocity(carried.angularVelocity);
    }
    UpdateInterpolationEntry();
}

// Takes the body out of the manager's list, detaches its colliders and hands the actor back to its
// scene. With recreateColliders set, the same colliders then build their shapes again without this
// body.
void Rigidbody::ReleaseActor(bool recreateColliders) {
    // This comes before the test for an actor, so a listed body leaves the list even when it has
    // none.
    if (PhysicsManager* manager = GetPhysicsManagerPtr(); manager != nullptr && m_InBodyList) {
        manager->RemoveBody(*this);
        m_InBodyList = false;
    }
    if (m_Actor == nullptr)
        return;
    // The colliders are gathered before the first Cleanup, so the loop over the shapes is over by
    // the time shapes start to go. The list is also needed after the actor is released.
    std::vector<Collider*> colliders;
    for (physkit::Shape* shape : m_Actor->GetShapes())
        if (Collider* c = ColliderFromShape(shape))
            colliders.push_back(c);
    for (Collider* c : colliders)
        c->Cleanup();
    // The actor has to go back to the scene that made it, which m_ActorInHolding remembers. If
    // that scene no longer exists, only the pointer is dropped.
    physkit::Scene* scene = m_ActorInHolding ? GetHoldingScene() : GetDynamicsScene();
    if (scene != nullptr)
        scene->ReleaseActor(m_Actor);
    // Cleared before the colliders are made again, so that GetActor cannot give them the released
    // actor.
    m_Actor = nullptr;
    m_InDynamicsScene = false;
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->SetInterpolated(*this, false);
    if (recreateColliders)
        for (Collider* c : colliders)
            c->CreateIfNeededIgnoring(this);
}

// Runs after loading and may run again on a live body, so each step must also work when the actor
// already exists.
void Rigidbody::AwakeFromLoad(AwakeFromLoadMode mode) {
    Component::AwakeFromLoad(mode);
    CheckConsistency();
    GameObject* go = GetGameObjectPtr();
    bool active = go != nullptr && go->IsActiveInHierarchy();
    Create(active);
    PushSettings();
    if (active)
        SetActorPoseFromTransform();
    // Only a kinematic body can be led by its transform; a flag left from an earlier kinematic
    // state is dropped here.
    if (!m_IsKinematic)
        m_TransformLeads = false;
    Transform* t = TransformOf(*this);
    // Colliders that woke before the body made static actors: they join it now.
    if (active && t != nullptr) {
        MessageData none;
        t->SendMessageRecursive(EngineMessages::kForceRecreateCollider, none);
    }
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr) {
        // The body is removed without looking at m_InBodyList, then added at its present depth. A
        // body loaded again after moving from depth 1 to depth 3 thus ends up with one entry, at
        // 3.
        manager->RemoveBody(*this);
        m_InBodyList = false;
        if (m_InDynamicsScene && t != nullptr) {
            manager->AddToDepthList(*this, t->GetHierarchyDepth());
            m_InBodyList = true;
        }
    }
}

void Rigidbody::Deactivate(DeactivateOperation mode) {
    Component::Deactivate(mode);
    // While the whole game object is being destroyed, the actor is not moved to the holding scene;
    // ReleaseActor frees it later.
    if (mode != kWillDestroyGameObjectDeactivate)
        Create(false);
    // Create(false) has already unlisted the body if it moved the actor. This covers the cases
    // where it was skipped or returned early.
    if (PhysicsManager* manager = GetPhysicsManagerPtr(); manager != nullptr && m_InBodyList) {
        manager->RemoveBody(*this);
        m_InBodyList = false;
    }
}

void Rigidbody::WillDestroyComponent() {
    // The colliders stay: they join the next body up or become static.
    ReleaseActor(true);
    Component::WillDestroyComponent();
}

void Rigidbody::SupportedMessagesDidChange(unsigned) {
    if (m_Actor != nullptr)
        m_Actor->SetReportGroup(ActorGroup());
}

// Derives the report group from the messages the game object supports, so it must be worked out
// again when they change. No game object counts as no messages.
int Rigidbody::ActorGroup() const {
    GameObject* go = GetGameObjectPtr();
    return physics_detail::ReportGroup(go != nullptr ? go->GetSupportedMessages() : 0u);
}

void Rigidbody::SetInterpolate(std::uint8_t mode) {
    m_Interpolate = mode < 3 ? mode : 0;
    UpdateInterpolationEntry();
}

// The manager is told to interpolate only when a mode is chosen and the actor is in the dynamics
// scene. Call this after a change to any of these.
void Rigidbody::UpdateInterpolationEntry() {
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->SetInterpolated(*this,
                                 m_Interpolate != 0 && m_InDynamicsScene && m_Actor != nullptr);
}

// A value from script that is not finite is refused: the body keeps its setting.
void Rigidbody::SetMass(float mass) {
    if (!std::isfinite(mass))
        return;
    // Zero and negative masses are raised to the same floor that CheckConsistency uses: SetMass(0)
    // stores 1e-7.
    m_Mass = std::max(mass, 1e-7f);
    UpdateMassProperties();
}

void Rigidbody::SetDrag(float drag) {
    if (!std::isfinite(drag))
        return;
    m_Drag = drag;
    // SetDamping takes both values at once, so the unchanged angular drag is sent along.
    if (m_Actor != nullptr)
        m_Actor->SetDamping(m_Drag, m_AngularDrag);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag))
        return;
    m_AngularDrag = drag;
    if (m_Actor != nullptr)
        m_Actor->SetDamping(m_Drag, m_AngularDrag);
}

void Rigidbody::SetUseGravity(bool use) {
    m_UseGravity = use;
    if (m_Actor != nullptr)
        m_Actor->SetGravityEnabled(use); // turning it on wakes the body
}

// The mass is sent again after the mode switch. The lead flag is cleared as well, so the transform
// leads again only after its next change.
void Rigidbody::SetIsKinematic(bool kinematic) {
    m_IsKinematic = kinematic;
    if (m_Actor != nullptr)
        m_Actor->SetKinematic(kinematic);
    UpdateMassProperties();
    m_TransformLeads = false;
}

void Rigidbody::SetCollisionDetectionMode(std::int32_t mode) {
    m_CollisionDetection = mode;
    if (m_Actor != nullptr)
        m_Actor->SetContinuous(mode);
}

void Rigidbody::SetConstraints(std::int32_t bits) {
    // Bits that were set and no longer are. From 0x0E to 0x0A this gives 0x04, which wakes the
    // body so that it can use the freed motion; from 0x0A to 0x0E it gives 0 and a sleeping body
    // stays asleep.
    std::uint32_t cleared = std::uint32_t(m_Constraints) & ~std::uint32_t(bits);
    m_Constraints = std::int32_t(std::uint32_t(bits) & 0x7Eu);
    if (m_Actor == nullptr)
        return;
    m_Actor->SetConstraints(std::uint32_t(m_Constraints));
    if ((cleared & 0x7Eu) != 0)
        m_Actor->WakeUp();
}

void Rigidbody::UpdateMassProperties() {
    if (m_Actor != nullptr)
        m_Actor->SetMass(m_Mass);
}

// Reads the actor, not the transform. Without an actor the answer is the origin, whatever the
// transform says.
Vector3f Rigidbody::GetPosition() const {
    return m_Actor != nullptr ? FromKit(m_Actor->GetGlobalPose().position) : Vector3f(0, 0, 0);
}

Quaternionf Rigidbody::GetRotation() const {
    return m_Actor != nullptr ? FromKit(m_Actor->GetGlobalPose().rotation)
                              : Quaternionf::identity();
}

// Teleports the body and keeps its rotation. Without an actor the position is not stored for
// later; the call has no effect.
void Rigidbody::SetPosition(const Vector3f& position) {
    if (!IsFiniteValue(position))
        return;
    if (m_Actor == nullptr)
        return;
    physkit::Pose pose = m_Actor->GetGlobalPose();
    pose.position = ToKit(position);
    m_Actor->SetGlobalPose(pose);
    // Interpolation would otherwise smear the jump over the frames between the old and the new
    // position.
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->SkipInterpolation(*this);
    // The move target follows the new pose, and the lead passes from the transform to the body.
    if (m_IsKinematic) {
        m_Actor->MoveKinematic(pose);
        m_TransformLeads = false;
    }
}

void Rigidbody::SetRotation(const Quaternionf& rotation) {
    if (m_Actor == nullptr || !IsFiniteRotation(rotation))
        return;
    physkit::Pose pose = m_Actor->GetGlobalPose();
    pose.rotation = physkit::Quat{rotation.x, rotation.y, rotation.z, rotation.w};
    m_Actor->SetGlobalPose(pose);
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->SkipInterpolation(*this);
    if (m_IsKinematic) {
        m_Actor->MoveKinematic(pose);
        m_TransformLeads = false;
    }
}

Vector3f Rigidbody::GetVelocity() const {
    return m_Actor != nullptr ? FromKit(m_Actor->GetState().linearVelocity) : Vector3f(0, 0, 0);
}
void Rigidbody::SetVelocity(const Vector3f& velocity) {
    if (!IsFiniteValue(velocity))
        return;
    if (m_Actor != nullptr)
        m_Actor->SetLinearVelocity(ToKit(velocity));
}
Vector3f Rigidbody::GetAngularVelocity() const {
    return m_Actor != nullptr ? FromKit(m_Actor->GetState().angularVelocity) : Vector3f(0, 0, 0);
}
void Rigidbody::SetAngularVelocity(const Vector3f& velocity) {
    if (!IsFiniteValue(velocity))
        return;
    if (m_Actor != nullptr)
        m_Actor->SetAngularVelocity(ToKit(velocity));
}
void Rigidbody::AddForce(const Vector3f& force) {
    if (m_Actor != nullptr && IsFiniteValue(force))
        m_Actor->AddForce(ToKit(force), false);
}
void Rigidbody::AddRelativeForce(const Vector3f& force) {
    // The true flag marks the force as given in the body's own axes; AddForce passes false for
    // world axes.
    if (m_Actor != nullptr && IsFiniteValue(force))
        m_Actor->AddForce(ToKit(force), true);
}
void Rigidbody::AddTorque(const Vector3f& torque) {
    if (m_Actor != nullptr && IsFiniteValue(torque))
        m_Actor->AddTorque(ToKit(torque), false);
}
void Rigidbody::AddRelativeTorque(const Vector3f& torque) {
    if (m_Actor != nullptr && IsFiniteValue(torque))
        m_Actor->AddTorque(ToKit(torque), true);
}
// A body without an actor counts as asleep.
bool Rigidbody::IsSleeping() const {
    return m_Actor == nullptr || m_Actor->GetState().sleeping;
}
void Rigidbody::WakeUp() {
    if (m_Actor != nullptr)
        m_Actor->WakeUp();
}

void Rigidbody::TransformChanged(int flags) {
    if (m_Actor == nullptr)
        return;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // While collider transform messages are switched off, an awake dynamic body ignores the
    // change. Kinematic and sleeping bodies still follow their transform.
    if (manager != nullptr && !manager->ColliderTransformMessagesEnabled() && !m_IsKinematic &&
        !m_Actor->GetState().sleeping)
        return;
    if ((flags & (kPositionChanged | kRotationChanged | kScaleChanged)) == 0)
        return;
    Transform* t = TransformOf(*this);
    if (t == nullptr)
        return;
    physkit::Pose pose = physics_detail::ToKitPose(t->GetPosition(), t->GetRotation());
    // A dynamic body jumps to the transform at once, while a kinematic one gets a move target and
    // is marked as led by its transform.
    if (!m_IsKinematic) {
        m_Actor->SetGlobalPose(pose);
        if (manager != nullptr)
            manager->SkipInterpolation(*this);
        return;
    }
    m_Actor->MoveKinematic(pose);
    m_TransformLeads = true;
}

void Rigidbody::ApplyRootMotion(AnimatorMoveRecord& record) {
    // The handled mark keeps the same motion from being applied twice when the record reaches more
    // than one receiver.
    if (m_Actor == nullptr || record.handled != 0)
        return;
    if (m_IsKinematic) {
        // Position goes first; SetRotation then reads the actor's pose back, so its move target
        // holds both changes.
        SetPosition(GetPosition() + record.deltaPosition);
        SetRotation(record.newRotation);
        record.handled = 1;
        return;
    }
    Quaternionf r = GetRotation();
    Quaternionf inverse = Conjugate(r);
    Vector3f v = GetVelocity();
    TimeManager* time = GetTimeManagerPtr();
    float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    // Turns the step into a velocity: 0.1 units in 0.02 seconds is 5 units per second. With no
    // time passed it is zero, which avoids a division by zero.
    Vector3f u = dt > 0.0f ? record.deltaPosition * (1.0f / dt) : Vector3f(0, 0, 0);
    Vector3f vb = physics_detail::Rotate(inverse, v);
    Vector3f ub = physics_detail::Rotate(inverse, u);
    float w = record.gravityWeight;
    // Sideways and forward speed come from the animation; the vertical part, in the body's axes,
    // is a blend. With w = 0.25, a body speed of -4 and an animation speed of 2, it is 0.25 * -4 +
    // 0.75 * 2 = 0.5.
    Vector3f n(ub.x, w * vb.y + (1.0f - w) * ub.y, ub.z);
    if (m_UseGravity) {
        PhysicsManager* manager = GetPhysicsManagerPtr();
        // Cancels the share of gravity that the animation replaces. With weight 0.25, mass 2 and
        // gravity -9.81, the force is 0.75 * 2 * 9.81 = 14.715 upwards, leaving a quarter of the
        // pull. At weight 1 it is zero.
        Vector3f g = manager != nullptr ? manager->GetGravity() : Vector3f(0, -9.81f, 0);
        // A force, so it scales with the mass (the kit adds gravity as an acceleration).
        m_Actor->AddForce(ToKit(g * (-(1.0f - w) * m_Mass)), false);
    }
    // The blend was made in the body's axes, so it is turned back with the old rotation before the
    // new one is set below.
    SetVelocity(physics_detail::Rotate(r, n));
    if (IsFiniteRotation(record.newRotation)) {
        physkit::Pose pose = m_Actor->GetGlobalPose();
        pose.rotation = physkit::Quat{record.newRotation.x, record.newRotation.y,
                                      record.newRotation.z, record.newRotation.w};
        m_Actor->SetGlobalPose(pose);
    }
    record.handled = 1;
}

// Hands over the two static functions as callbacks; nothing is registered with the class registry
// until they are called.
void RegisterRigidbodyClasses() {
    RegisterClassCallbacks(Rigidbody::kClassID, &Rigidbody::RegisterClass,
                           &Rigidbody::InitializeClass, nullptr, nullptr);
}
