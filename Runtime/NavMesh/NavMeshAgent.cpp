/*
 * Couples a scene object's transform to a member of the navigation crowd. m_CrowdHandle is the
 * link: it is negative while the agent is not in the crowd, and the crowd-facing methods test it
 * first. Destinations go in through SetDestination, PostCrowdUpdate then judges arrival and
 * repaths, and UpdateTransform writes the simulated position and heading back. Changes made to the
 * transform from outside travel the other way through OnTransformChanged. m_TargetPoly holds
 * 0xffffffff when there is no usable target.
 */
#include "NavMesh/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/MessageHandlerRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/Rotation.h"
#include "NavMesh/NavMeshLayers.h"
#include "NavMesh/NavMeshManager.h"
#include "NavMesh/NavRuntime/NavCrowd.h"
#include "Scene/Renderer/GameObjectBounds.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();

void OnAgentTransformChanged(Object* receiver, int, MessageData& data) {
    static_cast<NavMeshAgent*>(receiver)->OnTransformChanged(data.GetInt());
}
} // namespace

void NavMeshAgent::InitializeClass() {
    RegisterMessageHandler(kClassID, EngineMessages::kOnTransformChanged, &OnAgentTransformChanged,
                           kMessageParamInt);
}

NavMeshAgent::NavMeshAgent(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {
    SetEnabledFlagInternal(true);
    for (int i = 0; i < 3; ++i)
        m_ProjectedDestination[i] = m_RequestedDestination[i] = kInf;
    // An infinite yaw means the heading is not known yet; UpdateTransform then reads it from the
    // transform before steering.
    m_Yaw = kInf;
    Reset();
}

void NavMeshAgent::RegisterClass() {
    if (FindClassRecord(Behaviour::kClassID) == nullptr)
        Behaviour::RegisterClass();
    ::RegisterClass(kClassID, Behaviour::kClassID, "NavMeshAgent", sizeof(NavMeshAgent),
                    &ProduceObject<NavMeshAgent>, false);
}

template <class TransferFunction> void NavMeshAgent::Transfer(TransferFunction& transfer) {
    Behaviour::Transfer(transfer);
    // The order of these calls and the alignment after the m_Auto fields define the binary layout,
    // so moving a field changes how stored data is read.
    NavMeshAgentSettings& s = m_Settings;
    transfer.Transfer(s.m_Radius, "m_Radius");
    transfer.Transfer(s.m_Speed, "m_Speed");
    transfer.Transfer(s.m_Acceleration, "m_Acceleration");
    transfer.Transfer(s.avoidancePriority, "avoidancePriority");
    transfer.Transfer(s.m_AngularSpeed, "m_AngularSpeed");
    transfer.Transfer(s.m_StoppingDistance, "m_StoppingDistance");
    transfer.Transfer(s.m_AutoTraverseOffMeshLink, "m_AutoTraverseOffMeshLink");
    transfer.Transfer(s.m_AutoBraking, "m_AutoBraking");
    transfer.Transfer(s.m_AutoRepath, "m_AutoRepath");
    transfer.Align();
    transfer.Transfer(s.m_Height, "m_Height");
    transfer.Transfer(s.m_BaseOffset, "m_BaseOffset");
    transfer.Transfer(s.m_WalkableMask, "m_WalkableMask");
    transfer.Transfer(s.m_ObstacleAvoidanceType, "m_ObstacleAvoidanceType");
    // Read values are held to their ranges at once (the avoidance type indexes five sets).
    if constexpr (TransferFunction::IsReading())
        m_Settings.CheckConsistency();
}

IMPLEMENT_OBJECT_SERIALIZE(NavMeshAgent)

void NavMeshAgent::Reset() {
    Behaviour::Reset();
    m_Settings = NavMeshAgentSettings();
}

void NavMeshAgent::CheckConsistency() {
    Behaviour::CheckConsistency();
    m_Settings.CheckConsistency();
}

void NavMeshAgent::AwakeFromLoad(AwakeFromLoadMode mode) {
    Behaviour::AwakeFromLoad(mode);
    UpdateCrowdParams();
}

Transform* NavMeshAgent::GetTransformPtr() {
    GameObject* go = GetGameObjectPtr();
    return go ? static_cast<Transform*>(go->GetTransformComponent()) : nullptr;
}

// Gives the point m_BaseOffset below the origin in local space, so scale and rotation apply to the
// offset. With an offset of 1, a scale of 2 and an unrotated transform at y 10, the result lies at
// y 8.
void NavMeshAgent::BasePointWorld(float* out) {
    Transform* t = GetTransformPtr();
    const Vector3f local(0, -m_Settings.m_BaseOffset, 0);
    const Vector3f w = t ? t->TransformPoint(local) : local;
    out[0] = w.x;
    out[1] = w.y;
    out[2] = w.z;
}

// The settings are brought into range even when the agent is not in the crowd. Nothing is lost by
// returning early, since AddToCrowd builds the parameters afresh.
void NavMeshAgent::UpdateCrowdParams() {
    CheckConsistency();
    NavMeshManager* manager = GetNavMeshManager();
    if (m_CrowdHandle < 0 || !manager || !manager->GetCrowd())
        return;
    Transform* t = GetTransformPtr();
    const Vector3f s = t ? t->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    const float scale[3] = {s.x, s.y, s.z};
    manager->GetCrowd()->updateMemberParams(m_CrowdHandle, m_Settings.BuildCrowdParams(scale));
}

// Registration does not depend on the crowd accepting the agent: if AddToCrowd fails, the agent
// stays registered with a negative handle, and Place can try again later.
void NavMeshAgent::AddToManager() {
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->RegisterAgent(*this);
    AddToCrowd();
}

void NavMeshAgent::RemoveFromManager() {
    RemoveFromCrowd();
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->UnregisterAgent(*this);
}

void NavMeshAgent::AddToCrowd() {
    if (!GetPlayStateFlag())
        return;
    NavMeshManager* manager = GetNavMeshManager();
    if (!manager || !manager->GetNavMeshQuery()) {
        ONDRA_WARNING("Failed to create agent because there is no valid NavMesh");
        return;
    }
    dtAgentCrowd& crowd = *manager->GetCrowd();
    Transform* t = GetTransformPtr();
    const Vector3f s = t ? t->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    const float scale[3] = {s.x, s.y, s.z};
    float pos[3];
    BasePointWorld(pos);
    // The crowd receives the base point, not the transform's origin; UpdateTransform applies the
    // same offset in reverse.
    m_CrowdHandle = crowd.addMember(pos, m_Settings.BuildCrowdParams(scale));
    if (m_CrowdHandle < 0) {
        LogMessage("Failed to create agent because it is not close enough to the NavMesh", 0, "",
                   __LINE__, kLogModeWarning, GetInstanceID());
        return;
    }
    const dtCrowdMember& m = crowd.member(m_CrowdHandle);
    // The agent starts with its own polygon as target and its own position as destination.
    // m_HasDestination is not set here, so this does not trigger automatic repathing.
    m_TargetPoly = m.corridor.firstPoly();
    for (int i = 0; i < 3; ++i)
        m_ProjectedDestination[i] = m_RequestedDestination[i] = m.npos[i];
    m_Yaw = kInf;
    float costs[32];
    NavMeshLayers* layers = GetNavMeshLayers();
    // Area costs are held for each member, so a newly added one needs all 32 filled in. Without a
    // layers object each area costs 1.
    for (unsigned i = 0; i < 32; ++i)
        costs[i] = layers ? layers->GetLayerCost(i) : 1.0f;
    crowd.setAreaCosts(m_CrowdHandle, costs, 32);
}

void NavMeshAgent::RemoveFromCrowd() {
    NavMeshManager* manager = GetNavMeshManager();
    if (m_CrowdHandle < 0)
        return;
    if (manager && manager->GetCrowd())
        manager->GetCrowd()->removeMember(m_CrowdHandle);
    // The handle is cleared even when the manager or crowd has gone, so that a later Place adds
    // the agent anew.
    m_CrowdHandle = -1;
    m_TargetPoly = 0xffffffffu;
}

void NavMeshAgent::Place() {
    if (m_CrowdHandle < 0)
        AddToCrowd();
    else
        Revalidate();
}

// Keeps the agent's place in the crowd if replaceMember succeeds, otherwise takes it out. The
// target is forgotten first, which makes the SetDestination below issue a full request instead of
// adjusting the old one.
void NavMeshAgent::Revalidate() {
    m_TargetPoly = 0xffffffffu;
    NavMeshManager* manager = GetNavMeshManager();
    if (!manager || !manager->GetCrowd() || !manager->GetCrowd()->replaceMember(m_CrowdHandle)) {
        RemoveFromCrowd();
        return;
    }
    if (m_Settings.m_AutoRepath && m_HasDestination) {
        const float p[3] = {m_RequestedDestination[0], m_RequestedDestination[1],
                            m_RequestedDestination[2]};
        SetDestination(p);
    }
}

bool NavMeshAgent::SetDestination(const float* point) {
    NavMeshManager* manager = GetNavMeshManager();
    if (m_CrowdHandle < 0 || !manager || !manager->GetCrowd()) {
        ONDRA_ERROR("\"SetDestination\" can only be called on an active agent that has been placed "
                    "on a NavMesh.");
        return false;
    }
    // The wish is stored before the lookup, so it survives a false return and automatic repathing
    // can try it again. m_ProjectedDestination, in contrast, changes only on success.
    for (int i = 0; i < 3; ++i)
        m_RequestedDestination[i] = point[i];
    m_HasDestination = true;
    dtAgentCrowd& crowd = *manager->GetCrowd();
    dtPolyId ref = 0;
    float nearest[3];
    crowd.query()->findNearestPoly(point, crowd.extents(), crowd.filter(m_CrowdHandle), &ref,
                                   nearest);
    if (!ref)
        return false;
    // A new polygon, no target or a stale corridor needs a full request. If the point merely moved
    // within the current target polygon, the existing corridor is kept and just its end is
    // adjusted.
    if (m_TargetPoly == 0xffffffffu || m_TargetPoly != ref ||
        crowd.member(m_CrowdHandle).corridor.isStale()) {
        if (!crowd.requestTarget(m_CrowdHandle, ref, nearest))
            return false;
        m_TargetPoly = ref;
    } else if (!crowd.adjustTarget(m_CrowdHandle, m_TargetPoly, nearest)) {
        return false;
    }
    for (int i = 0; i < 3; ++i)
        m_ProjectedDestination[i] = nearest[i];
    return true;
}

float NavMeshAgent::GetRemainingDistance() {
    NavMeshManager* manager = GetNavMeshManager();
    if (m_CrowdHandle < 0 || !manager || !manager->GetCrowd()) {
        ONDRA_ERROR("\"GetRemainingDistance\" can only be called on an active agent that has been "
                    "placed on a NavMesh.");
        return kInf;
    }
    return manager->GetCrowd()->getRemainingDistance(m_CrowdHandle);
}

// An agent at or on a link counts as following its path even with no corners; a walking one needs
// at least one corner ahead.
bool NavMeshAgent::IsFollowingPath() const {
    const dtAgentCrowd* crowd = GetNavMeshManager() ? GetNavMeshManager()->GetCrowd() : nullptr;
    if (!crowd || m_CrowdHandle < 0 || m_TargetPoly == 0xffffffffu)
        return false;
    const dtCrowdMember& m = crowd->member(m_CrowdHandle);
    return m.state == MEMBER_ON_LINK || m.state == MEMBER_WAITING_FOR_LINK ||
           (m.state == MEMBER_WALKING && m.cornerCount > 0);
}

void NavMeshAgent::PostCrowdUpdate() {
    NavMeshManager* manager = GetNavMeshManager();
    if (m_CrowdHandle < 0 || !manager || !manager->GetCrowd())
        return;
    dtAgentCrowd& crowd = *manager->GetCrowd();
    const float x = crowd.getRemainingDistance(m_CrowdHandle);
    // The comparison is strict, so a remaining distance of 0 does not satisfy a stopping distance
    // of 0. The result is passed on whether true or false, which lets a stopped agent move again
    // once its target is farther away.
    m_Arrived = x < m_Settings.m_StoppingDistance && IsFollowingPath();
    crowd.setStopped(m_CrowdHandle, m_Arrived);
    if (m_Settings.m_AutoRepath && m_HasDestination) {
        const dtCrowdMember& m = crowd.member(m_CrowdHandle);
        const bool lost = !m.corridor.isValid();
        // An invalid corridor is replaced at once. A stale partial one is first walked to within
        // one radius of its end: with radius 0.5, the agent repaths at 0.4 but not at 3. On a link
        // it waits until the traversal is over.
        const bool stale = m.state != MEMBER_ON_LINK && m.corridor.isPartial() &&
                           m.corridor.isStale() && x <= m.params.radius;
        if (lost || stale) {
            // Clearing the target forces SetDestination into requestTarget, even if the nearest
            // polygon is the same as before.
            m_TargetPoly = 0xffffffffu;
            const float p[3] = {m_RequestedDestination[0], m_RequestedDestination[1],
                                m_RequestedDestination[2]};
            SetDestination(p);
        }
    }
}

void NavMeshAgent::UpdateTransform(float dt) {
    NavMeshManager* manager = GetNavMeshManager();
    Transform* t = GetTransformPtr();
    if (m_CrowdHandle < 0 || !manager || !manager->GetCrowd() || !t)
        return;
    const dtCrowdMember& m = manager->GetCrowd()->member(m_CrowdHandle);
    const Vector3f target(m.npos[0], m.npos[1], m.npos[2]);
    // Places the transform so that its base point, not its origin, lands on the crowd position.
    // The notification is held back here and for the rotation, then sent once for both.
    t->SetPositionWithoutNotification(
        t->CalculatePositionForLocalOffset(target, Vector3f(0, -m_Settings.m_BaseOffset, 0)));
    if (!std::isfinite(m_Yaw)) {
        Vector3f euler;
        QuaternionToEuler(t->GetRotation(), euler);
        m_Yaw = euler.y;
    }
    m_Yaw = NavAgentSteerYaw(m_Yaw, m.nvel, m_Settings.m_AngularSpeed, dt);
    // The rotation is built from yaw alone, so any pitch or roll on the transform is replaced by
    // zero.
    Quaternionf q;
    EulerToQuaternion(Vector3f(0, m_Yaw, 0), q);
    t->SetRotationWithoutNotification(q);
    // The agent moved its own transform: no agent hears of it.
    const int message = EngineMessages::kOnTransformChanged.messageID;
    const bool registry = HasMessageHandlerRegistry() && message >= 0;
    // Handling is switched off for the whole class while the message goes out. Otherwise
    // OnTransformChanged would push the position back into the crowd and discard the yaw just
    // computed. It must be switched on again afterwards, or agents would miss outside moves.
    if (registry)
        GetMessageHandlerRegistry().SetClassHandlesMessage(kClassID, message, false);
    // Mask 3 combines bit 1 for position and bit 2 for rotation.
    t->SendTransformChanged(3);
    if (registry)
        GetMessageHandlerRegistry().SetClassHandlesMessage(kClassID, message, true);
}

// Reacts to outside changes by bit: 1 moves the crowd member to the new base point, 2 drops the
// cached yaw so it is read again, and 8 rebuilds the parameters, which depend on world scale.
// Several bits may be set at once.
void NavMeshAgent::OnTransformChanged(int mask) {
    NavMeshManager* manager = GetNavMeshManager();
    if (m_CrowdHandle < 0 || !manager || !manager->GetCrowd())
        return;
    if (mask & 1) {
        float pos[3];
        BasePointWorld(pos);
        manager->GetCrowd()->setMemberPosition(m_CrowdHandle, pos);
    }
    if (mask & 2)
        m_Yaw = kInf;
    if (mask & 8)
        UpdateCrowdParams();
}

// Fits the agent to the renderer's local bounds, or uses the defaults below if there are none. A
// box centred on the origin with extents 0.5, 1, 0.3 gives radius 0.5, height 2 and offset 1.
void NavMeshAgent::ResetWithContext() {
    AABB bounds;
    GameObject* go = GetGameObjectPtr();
    float radius = 0.5f, height = 2.0f, offset = 0.0f;
    if (go && CalculateLocalAABBFromRenderer(*go, bounds)) {
        const Vector3f& c = bounds.center;
        const Vector3f& e = bounds.extent;
        radius = std::max(c.x + e.x, c.z + e.z);
        height = 2.0f * (c.y + e.y);
        offset = c.y + e.y;
    }
    // Written this way round, the test also turns NaN into 1e-5, because a comparison with NaN is
    // false.
    m_Settings.m_Radius = radius >= 1e-5f ? radius : 1e-5f;
    m_Settings.m_Height = height >= 1e-5f ? height : 1e-5f;
    UpdateCrowdParams();
    SetBaseOffset(offset);
}

void NavMeshAgent::SetBaseOffset(float value) {
    if (!std::isfinite(value))
        return; // refused: the offset moves the transform
    m_Settings.m_BaseOffset = value;
    NavMeshManager* manager = GetNavMeshManager();
    Transform* t = GetTransformPtr();
    if (m_CrowdHandle < 0 || !manager || !manager->GetCrowd() || !t)
        return;
    // The crowd position stays put and the transform moves around it: going from offset 0 to 1
    // lifts an upright, unscaled object by 1. An agent outside the crowd just stores the value.
    const dtCrowdMember& m = manager->GetCrowd()->member(m_CrowdHandle);
    t->SetPositionWithLocalOffset(Vector3f(m.npos[0], m.npos[1], m.npos[2]),
                                  Vector3f(0, -value, 0));
}

// Returns 0 for an agent that is not in the crowd, without logging an error.
dtPolyId NavMeshAgent::GetLinkTraversalRef() const {
    NavMeshManager* manager = GetNavMeshManager();
    if (m_CrowdHandle < 0 || !manager || !manager->GetCrowd())
        return 0;
    return manager->GetCrowd()->getLinkTraversalRef(m_CrowdHandle);
}

// Outside the crowd the id is dropped, not remembered for later.
void NavMeshAgent::SetLinkTraversalRef(dtPolyId id) {
    NavMeshManager* manager = GetNavMeshManager();
    if (m_CrowdHandle >= 0 && manager && manager->GetCrowd())
        manager->GetCrowd()->setLinkTraversalRef(m_CrowdHandle, id);
}
