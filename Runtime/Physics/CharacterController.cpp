/*
 * Turns a requested displacement into a path of capsule sweeps that slides and climbs steps, then
 * writes the result to the transform. World sizes are derived on demand from the serialized fields
 * and the transform's scale, so the shape from FillShape and the capsule Move sweeps agree. Root
 * motion arrives as a message, has gravity blended in by ApplyRootMotion and goes through Move
 * too. Vertical speed and the last centre are carried from one move to the next.
 */
#include "Physics/CharacterController.h"
#include "Core/Math/FiniteValues.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ComponentTransfer.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/Object.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Physics/PhysicsInternal.h"
#include "Physics/PhysicsManager.h"
#include "Scene/AnimatorMoveRecord.h"
#include "Scene/Renderer/GameObjectBounds.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"
#include "Time/TimeManager.h"
#include "physics/PhysicsKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Only a transfer type with EndArrayTransfer gets a node around the three floats; for the others
// the branch is dropped at compile time and just x, y and z are transferred.
template <class T> void TransferControllerVector(T& transfer, Vector3f& v, const char* name) {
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

// The cast relies on InitializeClass registering this handler under the controller's own class id.
// A message without a record is ignored.
void OnControllerRootMotion(Object* receiver, int, MessageData& data) {
    if (auto* record = data.GetPointer<AnimatorMoveRecord>())
        static_cast<CharacterController*>(receiver)->ApplyRootMotion(*record);
}

float Length(const Vector3f& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}
float DotV(const Vector3f& a, const Vector3f& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

CharacterController::CharacterController(MemLabelId label, ObjectCreationMode mode)
    : Collider(label, mode) {}

void CharacterController::RegisterClass() {
    ::RegisterClass(kClassID, Collider::kClassID, "CharacterController",
                    sizeof(CharacterController), &ProduceObject<CharacterController>, false);
}

void CharacterController::InitializeClass() {
    RegisterMessageHandler(kClassID, EngineMessages::kOnAnimatorMoveBuiltin,
                           &OnControllerRootMotion, kMessageParamRootMotion);
}

void CharacterController::Reset() {
    Collider::Reset();
    m_MinMoveDistance = 0.0f;
    m_SkinWidth = 0.08f;
    m_SlopeLimit = 45.0f;
    m_StepOffset = 0.3f;
    m_Height = 2.0f;
    m_Radius = 0.3f;
    m_Center = Vector3f(0, 0, 0);
}

// Both sizes are measured from the local origin, since m_Center is not changed here. Bounds with
// centre y 0.2 and extent y 0.9 give a height of 2 * 1.1 = 2.2. Bounds that are not finite leave
// the defaults of 0.5 and 2.
void CharacterController::ResetWithContext() {
    AABB bounds;
    GameObject* go = GetGameObjectPtr();
    float radius = 0.5f, height = 2.0f;
    if (go != nullptr && CalculateLocalAABBFromRenderer(*go, bounds) != 0 &&
        IsFiniteValue(bounds.center) && IsFiniteValue(bounds.extent)) {
        radius = std::max(bounds.center.x + bounds.extent.x, bounds.center.z + bounds.extent.z);
        height = 2.0f * (bounds.center.y + bounds.extent.y);
    }
    SetRadius(radius);
    SetHeight(height);
}

// The order of the calls is the order of the data in a binary stream, so moving a field breaks
// files already written.
template <class TransferFunction> void CharacterController::Transfer(TransferFunction& transfer) {
    // The Component fields only: a controller keeps no material or trigger flag.
    Component::Transfer(transfer);
    if constexpr (requires { transfer.EndArrayTransfer(); })
        transfer.SetVersion(2);
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit");
    transfer.Transfer(m_StepOffset, "m_StepOffset");
    transfer.Transfer(m_SkinWidth, "m_SkinWidth");
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    TransferControllerVector(transfer, m_Center, "m_Center");
}

IMPLEMENT_OBJECT_SERIALIZE(CharacterController)

float CharacterController::GetSlopeLimitCosine() const {
    // 45 degrees gives about 0.707; 120 degrees gives -0.5, which becomes 0, as does a limit that
    // is not finite.
    const float c = std::cos(m_SlopeLimit * 0.017453292f);
    return c > 0.0f && std::isfinite(c) ? c : 0.0f;
}

// The larger horizontal scale wins, because a capsule has a single radius: 0.3 under scale (2, 1,
// 1) is 0.6. The lower bound keeps a zero scale from producing an empty shape.
float CharacterController::GetWorldRadius() const {
    Transform* t = GetTransform();
    const Vector3f s = t != nullptr ? t->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    // Stored sizes that are not finite count as the defaults.
    return std::max(1e-5f, FiniteOr(m_Radius, 0.3f) * std::max(std::fabs(s.x), std::fabs(s.z)));
}

// The straight part between the two caps: 2 - 2 * 0.3 = 1.4 at scale 1. A height below the
// diameter would turn negative, so it ends at 1e-5 and the capsule is almost a sphere.
float CharacterController::GetWorldCylinderHeight() const {
    Transform* t = GetTransform();
    const Vector3f s = t != nullptr ? t->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    return std::max(1e-5f,
                    std::fabs(FiniteOr(m_Height, 2.0f) * s.y) -
                        2.0f * FiniteOr(m_Radius, 0.3f) * std::max(std::fabs(s.x), std::fabs(s.z)));
}

Vector3f CharacterController::GetWorldCenter() const {
    Transform* t = GetTransform();
    return t != nullptr ? t->TransformPoint(m_Center) : m_Center;
}

void CharacterController::FillShape(physkit::ShapeDesc& desc) {
    desc.kind = physkit::ShapeKind::kCapsule;
    desc.radius = GetWorldRadius();
    // The kit's height includes both caps, so they are added back: 1.4 + 0.6 = 2.
    desc.height = GetWorldCylinderHeight() + 2.0f * desc.radius;
    desc.axis = 1;
}

void CharacterController::SetIsTrigger(bool trigger) {
    if (trigger)
        ONDRA_ERROR_OBJECT("A Character Controller cannot be a trigger.", GetInstanceID());
}

// A value that is not finite is dropped and the old one kept. Without a shape there is nothing to
// rebuild, as the next FillShape reads the new field.
void CharacterController::SetRadius(float radius) {
    if (!IsFiniteValue(radius))
        return;
    m_Radius = radius;
    if (GetShape() != nullptr)
        ScaleChanged();
}

void CharacterController::SetHeight(float height) {
    if (!IsFiniteValue(height))
        return;
    m_Height = height;
    if (GetShape() != nullptr)
        ScaleChanged();
}

void CharacterController::SetControllerCenter(const Vector3f& center) {
    if (!IsFiniteValue(center))
        return;
    m_Center = center;
    if (GetShape() != nullptr)
        TransformChanged(kPositionChanged | kRotationChanged);
}

int CharacterController::Move(const Vector3f& displacement) {
    physkit::Shape* shape = GetShape();
    physkit::Scene* scene = GetDynamicsScene();
    Transform* t = GetTransform();
    GameObject* go = GetGameObjectPtr();
    if (shape == nullptr || scene == nullptr || t == nullptr || go == nullptr)
        return 0;
    // Everything below works on the capsule's centre; the transform moves only at the end, by the
    // same difference.
    const Vector3f start = GetWorldCenter();
    if (m_HasLastCenter && Length(start - m_LastCenter) > 1e-4f)
        m_VerticalSpeed = 0.0f; // teleported since the last move
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Without a manager every layer counts as colliding.
    const std::uint32_t mask =
        manager != nullptr ? manager->GetLayerCollisionMask(go->GetLayer()) : ~0u;
    const float radius = GetWorldRadius(), cylinder = GetWorldCylinderHeight();
    const float skin = std::max(0.0f, FiniteOr(m_SkinWidth, 0.08f));
    const float slopeCos = GetSlopeLimitCosine();
    const physkit::Actor* self = &shape->GetActor();
    Vector3f position = start;
    int flags = 0;
    std::vector<ControllerColliderHit> hits;

    // Slides along what it meets, a few times; `vertical` passes classify hits by the normal.
    auto slide = [&](Vector3f motion) {
        // Four passes bound the work in a corner where surfaces keep deflecting the motion into
        // one another; what is left after them is dropped.
        for (int pass = 0; pass < 4 && Length(motion) > 1e-6f; ++pass) {
            const float length = Length(motion);
            const Vector3f direction = motion / length;
            physkit::SweepHit hit;
            if (!scene->SweepCapsule(physics_detail::ToKit(position), radius, cylinder,
                                     physics_detail::ToKit(motion), mask, self, hit)) {
                position = position + motion;
                return;
            }
            // Stops one skin width short of the contact, never going backwards. A motion of 1 that
            // hits at 0.5 with skin 0.08 travels 0.42 and leaves 0.58 to slide.
            const float travel = std::max(0.0f, hit.fraction * length - skin);
            position = position + direction * travel;
            const Vector3f n = physics_detail::FromKit(hit.normal);
            // The floor of 1e-3 matters when the slope limit gives a cosine of 0: a vertical wall,
            // with n.y at 0, must still count as a side.
            if (n.y >= std::max(slopeCos, 1e-3f))
                flags |= kCollidedBelow;
            else if (n.y < -0.7f)
                flags |= kCollidedAbove;
            else
                flags |= kCollidedSides;
            ControllerColliderHit record;
            record.controller = this;
            record.collider =
                hit.shape != nullptr ? static_cast<Collider*>(hit.shape->GetUserData()) : nullptr;
            record.point = physics_detail::FromKit(hit.point);
            record.normal = n;
            record.moveDirection = direction;
            record.moveLength = length;
            hits.push_back(record);
            // What is left, without the part into the surface; a surface too steep to walk
            // on does not lift the controller (it would climb edges above the step offset).
            Vector3f rest = direction * (length - travel);
            // Head on into a wall the whole rest points into the surface, so it becomes zero and
            // the loop ends; at an angle the part along the wall remains.
            rest = rest - n * DotV(rest, n);
            if (n.y < slopeCos && rest.y > 0.0f && direction.y <= 0.0f)
                rest.y = 0.0f;
            motion = rest;
        }
    };

    const Vector3f horizontal(displacement.x, 0.0f, displacement.z);
    const bool walking = Length(horizontal) > 1e-6f;
    // Up by the step offset (or the rise), across, then down by as much as was climbed.
    float raise = 0.0f;
    if (walking && m_StepOffset > 0.0f) {
        const Vector3f before = position;
        const int keep = flags;
        // Remembered so that the hits of the lift can be cut off again, leaving no message for
        // them.
        const std::size_t keptHits = hits.size();
        slide(Vector3f(0, m_StepOffset, 0));
        // The height really gained, which a low ceiling can make smaller than the step offset;
        // going down by the full offset would then end too low.
        raise = position.y - before.y;
        flags = keep; // rising into the step's room is no hit
        hits.resize(keptHits);
    }
    if (displacement.y > 0.0f)
        slide(Vector3f(0, displacement.y, 0));
    if (walking)
        slide(horizontal);
    // Undoes the lift and adds any fall: a raise of 0.3 with displacement.y of -0.05 sweeps down
    // 0.35. A rise was already made above, so only the lift is undone then.
    const float down = -raise + std::min(0.0f, displacement.y);
    if (down < 0.0f)
        slide(Vector3f(0, down, 0));

    // The messages, with immediate destruction held off; a destroyed controller ends them.
    const bool previous = GetDisableImmediateDestruction();
    SetDisableImmediateDestruction(true);
    // Taken before the first message, because afterwards this object may no longer exist.
    const int id = GetInstanceID();
    for (ControllerColliderHit& record : hits) {
        // The message points into the local hits vector, so a receiver must not keep the record
        // after it returns.
        MessageData data = MessageData::FromPointer(&record, kMessageParamScriptObject);
        go->SendMessageToComponents(EngineMessages::kOnControllerColliderHit, data);
        // Destroyed, or taken out of the world (disabled, deactivated, marked for destruction).
        if (ResolveInstanceID(id) == nullptr || GetShape() == nullptr) {
            SetDisableImmediateDestruction(previous);
            return flags;
        }
    }
    SetDisableImmediateDestruction(previous);

    m_CollisionFlags = flags;
    // Landing ends the fall; otherwise gravity would go on building up speed while the controller
    // stands.
    if ((flags & kCollidedBelow) != 0 && m_VerticalSpeed < 0.0f)
        m_VerticalSpeed = 0.0f;
    const float dt = GetTimeManagerPtr() != nullptr ? GetTimeManagerPtr()->GetDeltaTime() : 0.0f;
    // The velocity achieved, not the one asked for: a blocked move gives less, and a zero time
    // step gives zero instead of a division.
    m_Velocity = dt > 0.0f ? (position - start) / dt : Vector3f(0, 0, 0);
    // The transform follows so that the centre lands on the new position.
    t->SetPosition(t->GetPosition() + (position - start));
    // Read back from the transform, so the next teleport check compares two values obtained in the
    // same way.
    m_LastCenter = GetWorldCenter();
    m_HasLastCenter = true;
    return flags;
}

// Does nothing when disabled or when the record was already handled, and marks it once done, so
// the motion is applied once.
void CharacterController::ApplyRootMotion(AnimatorMoveRecord& record) {
    if (!GetEnabled() || record.handled != 0)
        return;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    const float dt = GetTimeManagerPtr() != nullptr ? GetTimeManagerPtr()->GetDeltaTime() : 0.0f;
    const float gravity = manager != nullptr ? manager->GetGravity().y : -9.81f;
    m_VerticalSpeed += gravity * dt;
    const float w =
        std::clamp(std::isfinite(record.gravityWeight) ? record.gravityWeight : 0.0f, 0.0f, 1.0f);
    Vector3f delta = record.deltaPosition;
    // The weight blends between falling and the animation's own height. With dt 0.02, gravity
    // -9.81 and speed starting at 0, the speed is -0.1962 and a full fall step -0.003924. At
    // weight 0.5 with an animated rise of 0.01 the result is -0.001962 + 0.005 = 0.003038.
    delta.y = m_VerticalSpeed * dt * w + delta.y * (1.0f - w);
    Move(delta);
    if (Transform* t = GetTransform())
        t->SetRotation(record.newRotation);
    record.handled = 1;
}

void RegisterCharacterControllerClass() {
    RegisterClassCallbacks(CharacterController::kClassID, &CharacterController::RegisterClass,
                           &CharacterController::InitializeClass, nullptr, nullptr);
}
