/*
 * Feeds an obstacle to the crowd as a cylinder and to the carving registry as a box. AddToManager,
 * SetCarving and AwakeFromLoad lead to UpdateCarvingRegistration, which moves the obstacle from
 * one to the other when the carve flag has changed. Transform and velocity messages go straight to
 * the crowd, but for carving a transform message only collects change bits. NeedsRecarve weighs
 * those bits against the shape that RecordCarveShape stored last. The manager index, crowd handle
 * and carve index are -1 while unused, and most calls are guarded by them.
 */
#include "NavMesh/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Math/AABB.h"
#include "Core/Math/Matrix4x4.h"
#include "Core/Math/Rotation.h"
#include "NavMesh/NavMeshCarveRegistry.h"
#include "NavMesh/NavMeshManager.h"
#include "NavMesh/NavRuntime/NavCrowd.h"
#include "Scene/Renderer/GameObjectBounds.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"

namespace {
constexpr float kMinSize = 1e-5f;

void OnObstacleTransformChanged(Object* receiver, int, MessageData& data) {
    static_cast<NavMeshObstacle*>(receiver)->OnTransformChanged(data.GetInt());
}
void OnObstacleVelocityChanged(Object* receiver, int, MessageData& data) {
    // A message without a velocity is ignored.
    if (const Vector3f* v = data.GetPointer<Vector3f>())
        static_cast<NavMeshObstacle*>(receiver)->OnDidVelocityChange(*v);
}

// Null without a manager and also while no mesh is loaded, so callers test the result as well as
// their own handle.
dtAgentCrowd* Crowd() {
    NavMeshManager* manager = GetNavMeshManager();
    return manager ? manager->GetCrowd() : nullptr;
}

float LengthSqr(const Vector3f& v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}
} // namespace

NavMeshObstacle::NavMeshObstacle(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode) {
    SetEnabledFlagInternal(true);
}

NavMeshObstacle::~NavMeshObstacle() {
    // One handle still held is enough to need the removal; the manager's destructor resets them,
    // so nothing happens here after it is gone.
    if (m_ManagerIndex >= 0 || m_CarveIndex >= 0 || m_CrowdHandle >= 0)
        RemoveFromManager();
}

void NavMeshObstacle::RegisterClass() {
    // The base record has to exist first, because the registration below names Behaviour as the
    // parent.
    if (FindClassRecord(Behaviour::kClassID) == nullptr)
        Behaviour::RegisterClass();
    ::RegisterClass(kClassID, Behaviour::kClassID, "NavMeshObstacle", sizeof(NavMeshObstacle),
                    &ProduceObject<NavMeshObstacle>, false);
}

void NavMeshObstacle::InitializeClass() {
    RegisterMessageHandler(kClassID, EngineMessages::kOnTransformChanged,
                           &OnObstacleTransformChanged, kMessageParamInt);
    RegisterMessageHandler(kClassID, EngineMessages::kOnDidVelocityChange,
                           &OnObstacleVelocityChanged, kMessageParamVelocity);
}

// Only these four settings are transferred here; handles, change bits and the last carved shape
// belong to the running session.
template <class TransferFunction> void NavMeshObstacle::Transfer(TransferFunction& transfer) {
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_MoveThreshold, "m_MoveThreshold");
    transfer.Transfer(m_Carve, "m_Carve");
}

IMPLEMENT_OBJECT_SERIALIZE(NavMeshObstacle)

void NavMeshObstacle::Reset() {
    Behaviour::Reset();
    m_MoveThreshold = 0.0f;
    m_Radius = 0.5f;
    m_Height = 2.0f;
    m_Carve = false;
}

void NavMeshObstacle::CheckConsistency() {
    Behaviour::CheckConsistency();
    // Written so that a NaN also ends at the minimum.
    if (!(m_Radius >= kMinSize))
        m_Radius = kMinSize;
    if (!(m_Height >= kMinSize))
        m_Height = kMinSize;
    if (!(m_MoveThreshold >= 0.0f))
        m_MoveThreshold = 0.0f;
}

// Fits the size to the renderer's local bounds: centred on the origin with extent (0.5, 1, 0.3),
// they give radius 0.5 and height 2. Using the setters applies the minimum size and updates a
// cylinder already in the crowd.
void NavMeshObstacle::ResetWithContext() {
    AABB bounds;
    GameObject* go = GetGameObjectPtr();
    if (go && CalculateLocalAABBFromRenderer(*go, bounds)) {
        const Vector3f& c = bounds.center;
        const Vector3f& e = bounds.extent;
        SetRadius(std::max(c.x + e.x, c.z + e.z));
        SetHeight(2.0f * (c.y + e.y));
        return;
    }
    SetRadius(0.5f);
    SetHeight(2.0f);
}

Transform* NavMeshObstacle::GetTransformPtr() const {
    GameObject* go = GetGameObjectPtr();
    return go ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr;
}

// The cylinder stays round, so the larger horizontal scale wins, and mirrored axes count by size.
// Radius 0.5 and height 2 under scale (2, 3, -4) become radius 2 and height 6.
void NavMeshObstacle::ScaledSize(float& radius, float& height) const {
    Transform* t = GetTransformPtr();
    const Vector3f s = t ? t->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    radius = m_Radius * std::max(std::fabs(s.x), std::fabs(s.z));
    height = m_Height * std::fabs(s.y);
}

// The result is local and unscaled, because RecordCarveShape stores the world matrix beside it.
Vector3f NavMeshObstacle::CarveExtents() const {
    AABB bounds;
    GameObject* go = GetGameObjectPtr();
    if (go && CalculateLocalAABBFromRenderer(*go, bounds))
        return bounds.extent;
    return Vector3f(m_Radius, m_Height, m_Radius);
}

void NavMeshObstacle::SetRadius(float value) {
    // A NaN fails the comparison and also becomes the minimum. Without a crowd handle only the
    // field changes, and AddToCrowd sends the size later.
    m_Radius = value >= kMinSize ? value : kMinSize;
    dtAgentCrowd* crowd = Crowd();
    if (crowd && m_CrowdHandle >= 0) {
        float r, h;
        ScaledSize(r, h);
        crowd->setObstacleSize(m_CrowdHandle, r, h);
    }
}

void NavMeshObstacle::SetHeight(float value) {
    m_Height = value >= kMinSize ? value : kMinSize;
    dtAgentCrowd* crowd = Crowd();
    if (crowd && m_CrowdHandle >= 0) {
        float r, h;
        ScaledSize(r, h);
        crowd->setObstacleSize(m_CrowdHandle, r, h);
    }
}

void NavMeshObstacle::SetCarving(bool carve) {
    m_Carve = carve;
    // Before registration only the flag is stored; AddToManager acts on it.
    if (m_ManagerIndex >= 0)
        UpdateCarvingRegistration();
}

void NavMeshObstacle::AddToManager() {
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->RegisterObstacle(*this);
    // The crowd comes first; if the obstacle carves and a registry exists, the next call takes it
    // out again.
    AddToCrowd();
    UpdateCarvingRegistration();
}

void NavMeshObstacle::RemoveFromManager() {
    // Done before the manager is looked up, so the crowd handle is cleared even when there is no
    // manager.
    RemoveFromCrowd();
    NavMeshManager* manager = GetNavMeshManager();
    if (!manager)
        return;
    manager->UnregisterObstacle(*this);
    if (m_CarveIndex >= 0 && manager->GetCarveRegistry())
        manager->GetCarveRegistry()->Remove(m_CarveIndex);
}

void NavMeshObstacle::AddToCrowd() {
    NavMeshManager* manager = GetNavMeshManager();
    // Cylinders exist only in play mode and at most once per obstacle. A non-null query also
    // proves that the crowd exists, which the dereference below relies on.
    if (!GetPlayStateFlag() || !manager || !manager->GetNavMeshQuery() || m_CrowdHandle >= 0)
        return;
    dtAgentCrowd& crowd = *manager->GetCrowd();
    if (!crowd.addObstacle(m_CrowdHandle)) {
        m_CrowdHandle = -1;
        return;
    }
    Transform* t = GetTransformPtr();
    const Vector3f p = t ? t->GetPosition() : Vector3f(0, 0, 0);
    const float pos[3] = {p.x, p.y, p.z};
    const float zero[3] = {0, 0, 0};
    float r, h;
    ScaledSize(r, h);
    crowd.setObstaclePosition(m_CrowdHandle, pos);
    // The cylinder starts at rest; the next velocity message replaces the zero.
    crowd.setObstacleVelocity(m_CrowdHandle, zero);
    crowd.setObstacleSize(m_CrowdHandle, r, h);
}

void NavMeshObstacle::RemoveFromCrowd() {
    if (m_CrowdHandle < 0)
        return;
    // Without a crowd there is nothing to free, but the handle is still dropped so that a later
    // crowd can issue a new one.
    if (dtAgentCrowd* crowd = Crowd())
        crowd->removeObstacle(m_CrowdHandle);
    m_CrowdHandle = -1;
}

void NavMeshObstacle::UpdateCarvingRegistration() {
    NavMeshManager* manager = GetNavMeshManager();
    NavMeshCarveRegistry* registry = manager ? manager->GetCarveRegistry() : nullptr;
    if (!registry)
        return;
    // The carve index tells what is in effect and the flag what is wanted, so calling this again
    // without a change switches nothing.
    if (m_Carve && m_CarveIndex < 0) {
        registry->Add(*this, m_CarveIndex);
        RemoveFromCrowd();
    } else if (!m_Carve && m_CarveIndex >= 0) {
        registry->Remove(m_CarveIndex);
        AddToCrowd();
    }
    // Set even when nothing was switched, so the next NeedsRecarve returns true whatever the move
    // threshold.
    m_ChangeBits |= kForced;
}

// The manager calls this after attaching a mesh. Earlier carve results say nothing about the new
// mesh, so the forced bit asks for a fresh carve even if the obstacle has not moved.
void NavMeshObstacle::PlaceAfterLoad() {
    if (m_CrowdHandle < 0)
        AddToCrowd();
    m_ChangeBits |= kForced;
}

void NavMeshObstacle::AwakeFromLoad(AwakeFromLoadMode mode) {
    Behaviour::AwakeFromLoad(mode);
    // Loading may have changed the carve flag. This can give or take the crowd handle, so it runs
    // before the handle is tested below.
    if (m_ManagerIndex >= 0)
        UpdateCarvingRegistration();
    dtAgentCrowd* crowd = Crowd();
    if (crowd && m_CrowdHandle >= 0) {
        Transform* t = GetTransformPtr();
        const Vector3f p = t ? t->GetPosition() : Vector3f(0, 0, 0);
        const float pos[3] = {p.x, p.y, p.z};
        float r, h;
        ScaledSize(r, h);
        crowd->setObstaclePosition(m_CrowdHandle, pos);
        crowd->setObstacleSize(m_CrowdHandle, r, h);
    }
}

// The message mask uses 1 for position, 2 for rotation and 8 for scale, while the stored scale bit
// is 4, hence the translation. Bits pile up until the next RecordCarveShape. Rotation is not sent
// to the crowd, as the cylinder has only a position, a radius and a height.
void NavMeshObstacle::OnTransformChanged(int mask) {
    if (mask & 1)
        m_ChangeBits |= kMoved;
    if (mask & 2)
        m_ChangeBits |= kRotated;
    if (mask & 8)
        m_ChangeBits |= kScaled;
    dtAgentCrowd* crowd = Crowd();
    if (!crowd || m_CrowdHandle < 0)
        return;
    if (mask & 1) {
        Transform* t = GetTransformPtr();
        const Vector3f p = t ? t->GetPosition() : Vector3f(0, 0, 0);
        const float pos[3] = {p.x, p.y, p.z};
        crowd->setObstaclePosition(m_CrowdHandle, pos);
    }
    if (mask & 8) {
        float r, h;
        ScaledSize(r, h);
        crowd->setObstacleSize(m_CrowdHandle, r, h);
    }
}

void NavMeshObstacle::OnDidVelocityChange(const Vector3f& velocity) {
    m_Velocity = velocity;
    dtAgentCrowd* crowd = Crowd();
    if (crowd && m_CrowdHandle >= 0) {
        const float v[3] = {velocity.x, velocity.y, velocity.z};
        crowd->setObstacleVelocity(m_CrowdHandle, v);
    }
}

// Changes nothing, so the bits of a move below the threshold stay set. Because the comparison is
// with the last carved shape and not the last frame, slow drift adds up until it counts.
bool NavMeshObstacle::NeedsRecarve() {
    if (m_ChangeBits == 0)
        return false;
    if (m_ChangeBits & kForced)
        return true;
    Transform* t = GetTransformPtr();
    if (!t)
        return false;
    // Squared to avoid square roots. With a threshold of 0.5 the limit is 0.25: a move of 0.4
    // gives 0.16 and is ignored, one of 0.6 gives 0.36 and re-carves. At threshold 0 any
    // measurable change is enough.
    const float t2 = m_MoveThreshold * m_MoveThreshold;
    if (m_ChangeBits & kMoved) {
        const Vector3f p = t->GetPosition();
        const Vector3f d(p.x - m_CarvePosition.x, p.y - m_CarvePosition.y, p.z - m_CarvePosition.z);
        if (LengthSqr(d) > t2)
            return true;
    }
    if (m_ChangeBits & kRotated) {
        // The angle is multiplied by the lengths of the recorded extents and scale, so a large box
        // re-carves after a smaller turn than a small one.
        const float a = Quaternion::Angle(m_CarveRotation, t->GetRotation());
        if (a * a * m_CarveExtentsSqr * LengthSqr(m_CarveScale) > t2)
            return true;
    }
    if (m_ChangeBits & kScaled) {
        const Vector3f s = t->GetWorldScaleLossy();
        // The scale change is weighted by the extents: with extents (1, 1, 1), a change of 0.1 on
        // one axis gives 3 * 0.01 = 0.03.
        const Vector3f d(m_CarveScale.x - s.x, m_CarveScale.y - s.y, m_CarveScale.z - s.z);
        if (m_CarveExtentsSqr * LengthSqr(d) > t2)
            return true;
    }
    return false;
}

// Fills the record for the carver and keeps the same state as the reference for NeedsRecarve. Both
// have to be taken together, or later moves would be measured from a shape that was not carved.
void NavMeshObstacle::RecordCarveShape(CarveObstacleRecord& record) {
    Transform* t = GetTransformPtr();
    Matrix4x4f m;
    // Indices 0, 5, 10 and 15 are the diagonal, so an obstacle without a transform is recorded
    // with the identity matrix.
    for (int i = 0; i < 16; ++i)
        m.m_Data[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    if (t)
        t->GetLocalToWorldMatrix(m);
    for (int i = 0; i < 16; ++i)
        record.matrix[i] = m.m_Data[i];
    const Vector3f e = CarveExtents();
    record.extents[0] = e.x;
    record.extents[1] = e.y;
    record.extents[2] = e.z;
    m_CarvePosition = t ? t->GetPosition() : Vector3f(0, 0, 0);
    m_CarveRotation = t ? t->GetRotation() : Quaternionf(0, 0, 0, 1);
    m_CarveScale = t ? t->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    m_CarveExtentsSqr = LengthSqr(e);
    // Cleared last, once the reference matches the transform; this also ends a forced request.
    m_ChangeBits = 0;
}
