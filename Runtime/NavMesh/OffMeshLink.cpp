/*
 * Ties an off-mesh link component to the navigation mesh in one of two ways: a non-zero
 * m_DtPolyRef names a link baked into a tile, while m_RuntimeLink holds the id of one added at run
 * time. Loading and enabling either set up the baked link or lead to Reconnect, which replaces the
 * run-time link at the current Transform positions. UpdatePositions does the same later when an
 * end has moved. The two functions at the end carry agents' current links across a change of mesh
 * ids.
 */
#include "NavMesh/OffMeshLink.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "NavMesh/NavMeshAgent.h"
#include "NavMesh/NavMeshManager.h"
#include "NavMesh/NavMeshSettings.h"
#include "NavMesh/NavRuntime/NavMeshTile.h"
#include "Scene/Transform.h"
#include "Serialize/TransferMacros.h"

namespace {
constexpr uint32_t kNotWalkableLayer = 1;

NavMeshSettings* Settings() {
    return GetNavMeshSettings();
}

dtNavMesh* SettingsMesh() {
    NavMeshSettings* s = Settings();
    return s ? s->GetNavMesh() : nullptr;
}

// Fails for id 0, for an object that cannot be resolved and for one that is not a Transform. The
// output is then left unwritten.
bool WorldPosition(int transformID, float* out) {
    if (transformID == 0)
        return false;
    Object* o = ResolveInstanceID(transformID);
    if (!o || !o->IsDerivedFrom(ClassID_Transform))
        return false;
    const Vector3f p = static_cast<Transform*>(o)->GetPosition();
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
    return true;
}

float DistanceSquared(const float* a, const float* b) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}
} // namespace

OffMeshLink::OffMeshLink(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {
    SetEnabledFlagInternal(true);
}

OffMeshLink::~OffMeshLink() {
    // The manager must not keep a reference to a destroyed component, and the mesh must not keep a
    // link whose user value names it.
    Disconnect(true);
}

void OffMeshLink::RegisterClass() {
    // The base class record has to exist before this class can name it as its parent.
    if (FindClassRecord(Behaviour::kClassID) == nullptr)
        Behaviour::RegisterClass();
    ::RegisterClass(kClassID, Behaviour::kClassID, "OffMeshLink", sizeof(OffMeshLink),
                    &ProduceObject<OffMeshLink>, false);
}

template <class TransferFunction> void OffMeshLink::Transfer(TransferFunction& transfer) {
    Behaviour::Transfer(transfer);
    if constexpr (requires { transfer.EndArrayTransfer(); })
        transfer.SetVersion(2);
    // The order of the calls is the serialized layout, so fields must not be moved around. The
    // run-time id, the manager index and the update flag are not stored, being valid only for the
    // running session.
    transfer.Transfer(m_NavMeshLayer, "m_NavMeshLayer");
    TransferObjectReference(transfer, m_Start, "PPtr<Transform>", "m_Start", 0);
    TransferObjectReference(transfer, m_End, "PPtr<Transform>", "m_End", 0);
    transfer.Transfer(m_DtPolyRef, "m_DtPolyRef", 1u);
    transfer.Transfer(m_CostOverride, "m_CostOverride");
    transfer.Align();
    transfer.Transfer(m_BiDirectional, "m_BiDirectional");
    transfer.Transfer(m_Activated, "m_Activated");
    transfer.Transfer(m_AutoUpdatePositions, "m_AutoUpdatePositions");
}

IMPLEMENT_OBJECT_SERIALIZE(OffMeshLink)

void OffMeshLink::AwakeFromLoad(AwakeFromLoadMode mode) {
    Behaviour::AwakeFromLoad(mode);
    // A link without a baked counterpart, or one that follows its Transforms, is only marked and
    // registered here. The mesh link itself is made later by UpdatePositions.
    if (m_DtPolyRef == 0 || m_AutoUpdatePositions) {
        m_NeedsUpdate = true;
        if (m_ManagerIndex < 0)
            if (NavMeshManager* manager = GetNavMeshManager())
                manager->RegisterOffMeshLink(*this);
        return;
    }
    Disconnect(true);
    NavMeshSettings* settings = Settings();
    // Writing the user id doubles as the test that the reference still names a baked link. If it
    // fails, cost and activity are not applied.
    if (!settings || !settings->SetOffMeshLinkUserId(m_DtPolyRef, uint32_t(GetInstanceID())))
        return;
    settings->SetOffMeshLinkCostOverride(m_DtPolyRef, m_CostOverride);
    settings->SetOffMeshLinkActive(m_DtPolyRef, m_Activated);
}

void OffMeshLink::AddToManager() {
    if (m_DtPolyRef != 0) {
        if (NavMeshSettings* settings = Settings())
            settings->SetOffMeshLinkActive(m_DtPolyRef, m_Activated);
        return;
    }
    Reconnect();
}

void OffMeshLink::RemoveFromManager() {
    if (m_DtPolyRef != 0)
        if (NavMeshSettings* settings = Settings())
            settings->SetOffMeshLinkActive(m_DtPolyRef, m_Activated);
    Disconnect(true);
}

bool OffMeshLink::ResolveEnds(float* start, float* end) const {
    return WorldPosition(m_Start, start) && WorldPosition(m_End, end);
}

void OffMeshLink::Connect() {
    // Registration comes before the checks, so a component whose ends are missing or off the mesh
    // is still known to the manager.
    if (m_ManagerIndex < 0)
        if (NavMeshManager* manager = GetNavMeshManager())
            manager->RegisterOffMeshLink(*this);
    float start[3], end[3];
    // An existing id must not be overwritten, or its link would stay in the mesh with nobody able
    // to remove it. Callers therefore disconnect first.
    if (m_RuntimeLink != 0 || !m_Activated || !ResolveEnds(start, end) ||
        m_NavMeshLayer == kNotWalkableLayer)
        return;
    dtNavMesh* mesh = SettingsMesh();
    if (!mesh)
        return;
    // The instance id is stored as user value so that RestoreAgentOffMeshLinks can find the owner
    // again. The layer is cut to 8 bits, and a result of 0 means that no link was made.
    m_RuntimeLink = mesh->addRuntimeOffMeshLink(start, end, uint32_t(GetInstanceID()),
                                                m_BiDirectional ? 1 : 0, m_NavMeshLayer & 0xff);
    if (m_RuntimeLink != 0)
        Settings()->SetOffMeshLinkCostOverride(m_RuntimeLink, m_CostOverride);
}

void OffMeshLink::Disconnect(bool unregister) {
    if (unregister && m_ManagerIndex >= 0)
        if (NavMeshManager* manager = GetNavMeshManager())
            manager->UnregisterOffMeshLink(*this);
    if (m_RuntimeLink != 0)
        if (dtNavMesh* mesh = SettingsMesh())
            mesh->removeRuntimeOffMeshLink(m_RuntimeLink);
    // Cleared even when there is no mesh left to remove it from, since the id would mean nothing
    // in another mesh.
    m_RuntimeLink = 0;
}

void OffMeshLink::Reconnect() {
    GameObject* go = GetGameObjectPtr();
    // Leaves before m_NeedsUpdate is cleared, so a request made while the object is inactive stays
    // pending.
    if (!go || !go->IsActiveInHierarchy())
        return;
    // The baked link is switched off before the run-time one is added, so agents are not offered
    // both for the same component.
    if (NavMeshSettings* settings = Settings())
        settings->SetOffMeshLinkActive(m_DtPolyRef, false);
    Disconnect(false);
    Connect();
    m_NeedsUpdate = false;
}

bool OffMeshLink::NeedsUpdate() const {
    float start[3], end[3];
    if (!ResolveEnds(start, end))
        return false;
    // No link yet, perhaps because an end found no polygon earlier, so another attempt is due.
    if (m_RuntimeLink == 0)
        return true;
    const dtNavMesh* mesh = SettingsMesh();
    if (!mesh)
        return false;
    const dtRuntimeOffMeshLink* link = mesh->findRuntimeOffMeshLink(m_RuntimeLink);
    if (!link)
        return true;
    const float r2 = link->rad * link->rad;
    // Both ends must lie strictly within the link's radius of where they were connected. With a
    // radius of 2, a move of 1 m (1 < 4) changes nothing and a move of 3 m (9 > 4) asks for an
    // update. The negated form also answers true for NaN positions.
    return !(DistanceSquared(start, &link->pos[0]) < r2 &&
             DistanceSquared(end, &link->pos[3]) < r2);
}

void OffMeshLink::UpdatePositions() {
    if (!m_NeedsUpdate) {
        if (!m_AutoUpdatePositions)
            return;
        m_NeedsUpdate = NeedsUpdate();
        if (!m_NeedsUpdate)
            return;
    }
    Reconnect();
}

void SaveAgentOffMeshLinks(const std::vector<NavMeshAgent*>& agents,
                           std::vector<AgentOffMeshLinkRecord>& out) {
    out.clear();
    NavMeshManager* manager = GetNavMeshManager();
    const dtNavMesh* mesh = manager ? manager->GetNavMesh() : nullptr;
    if (!mesh)
        return;
    // With 4 tile bits the mask is 15. Together with 8 polygon bits, an id ending in 0x304 gives
    // slot 3. The salt is left out because it changes when a tile is reloaded.
    const uint32_t tileMask = (1u << mesh->tileBits()) - 1u;
    for (size_t i = 0; i < agents.size(); ++i) {
        const dtPolyId id = agents[i]->GetLinkTraversalRef();
        if (id == 0)
            continue;
        const int k = mesh->offMeshLinkIndex(id);
        uint32_t user = 0;
        // An index of -1 means the id is not a baked link. A run-time link can only be found again
        // through its owner, so it is skipped when it has no user value.
        if (k == -1) {
            if (navFailed(mesh->getOffMeshLinkUserId(id, user)) || user == 0)
                continue;
        }
        out.push_back(
            {static_cast<int>(i), static_cast<int>((id >> mesh->polyBits()) & tileMask), k, user});
    }
}

void RestoreAgentOffMeshLinks(const std::vector<AgentOffMeshLinkRecord>& records,
                              const std::vector<NavMeshAgent*>& agents) {
    NavMeshManager* manager = GetNavMeshManager();
    const dtNavMesh* mesh = manager ? manager->GetNavMesh() : nullptr;
    if (!mesh)
        return;
    for (const AgentOffMeshLinkRecord& r : records) {
        if (r.agent < 0 || size_t(r.agent) >= agents.size())
            continue;
        dtPolyId id = 0;
        // The owner's current run-time id is used, so owners have to be connected again before
        // this runs. For a baked link the user value is 0, and its new id is built from slot and
        // index.
        Object* owner = r.user ? ResolveInstanceID(static_cast<int>(r.user)) : nullptr;
        if (owner && owner->IsDerivedFrom(OffMeshLink::kClassID))
            id = static_cast<OffMeshLink*>(owner)->GetRuntimeLink();
        else if (r.linkIndex >= 0) // a run-time link whose owner is gone has no successor
            id = mesh->encodeOffMeshLinkId(r.tileSlot, r.linkIndex);
        // An agent whose link has no successor keeps the reference it has.
        if (id != 0)
            agents[size_t(r.agent)]->SetLinkTraversalRef(id);
    }
}
