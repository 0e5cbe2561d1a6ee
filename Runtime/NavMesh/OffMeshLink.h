#pragma once
// OffMeshLink (class 191): joins two places of the navigation mesh that the walkable surface
// does not connect. It either stands for a link baked into the mesh (and sets that link's
// cost, activation and owner) or makes a run-time link between the positions of two
// transforms and keeps it in step with them.

#include <cstdint>
#include <vector>

#include "NavMesh/NavRuntime/NavCommon.h"
#include "Scene/Behaviour.h"

class NavMeshAgent;

class OffMeshLink : public Behaviour {
public:
    static constexpr int kClassID = 191;
    OffMeshLink(MemLabelId label, ObjectCreationMode mode);
    ~OffMeshLink() override;
    int GetClassID() const override { return kClassID; }
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override {}
    void AddToManager() override;
    void RemoveFromManager() override;

    void Connect();
    void Disconnect(bool unregister);
    void Reconnect();
    bool NeedsUpdate() const;
    void UpdatePositions();
    void ForgetRuntimeLink() { m_RuntimeLink = 0; }
    void MarkForRecreation() {
        m_RuntimeLink = 0;
        m_NeedsUpdate = true;
    }

    void SetStart(int transformID) { m_Start = transformID; }
    void SetEnd(int transformID) { m_End = transformID; }
    void SetNavMeshLayer(uint32_t layer) { m_NavMeshLayer = layer; }
    void SetAutoUpdatePositions(bool value) { m_AutoUpdatePositions = value; }
    void SetBakedLink(dtPolyId id) { m_DtPolyRef = id; }
    void SetCostOverride(float cost) { m_CostOverride = cost; }
    void SetBiDirectional(bool value) { m_BiDirectional = value; }
    void SetActivated(bool value) { m_Activated = value; }
    dtPolyId GetRuntimeLink() const { return m_RuntimeLink; }
    bool GetNeedsUpdate() const { return m_NeedsUpdate; }
    int& ManagerIndex() { return m_ManagerIndex; }

private:
    bool ResolveEnds(float* start, float* end) const;

    int32_t m_Start = 0;
    int32_t m_End = 0;
    uint32_t m_NavMeshLayer = 0;
    bool m_AutoUpdatePositions = false;
    bool m_NeedsUpdate = false;
    dtPolyId m_DtPolyRef = 0;
    dtPolyId m_RuntimeLink = 0;
    int m_ManagerIndex = -1;
    float m_CostOverride = -1.0f;
    bool m_BiDirectional = true;
    bool m_Activated = true;
};

// The off-mesh link an agent was crossing, kept across a rebuild of the links.
struct AgentOffMeshLinkRecord {
    int agent;
    int tileSlot;
    int linkIndex; // -1 for a run-time link
    uint32_t user; // the owning component's instance ID for a run-time link, else 0
};

void SaveAgentOffMeshLinks(const std::vector<NavMeshAgent*>& agents,
                           std::vector<AgentOffMeshLinkRecord>& out);
void RestoreAgentOffMeshLinks(const std::vector<AgentOffMeshLinkRecord>& records,
                              const std::vector<NavMeshAgent*>& agents);
