#pragma once
// The one navigation manager: owns the crowd, attaches it to the loaded navigation mesh and
// runs the per-frame navigation update from the player loop's navigation slot.

class dtAgentCrowd;
class dtNavMesh;
class dtNavMeshQuery;
class HeightMeshQuery;
class NavMeshAgent;
class NavMeshCarveRegistry;
class NavMeshObstacle;
class OffMeshLink;
struct AgentOffMeshLinkRecord;

#include <vector>

#include "NavMesh/NavRuntime/NavCommon.h"

// The crowd's timing hooks: the engine records nothing.
class CrowdProfiler : public dtContext {};

class NavMeshManager {
public:
    NavMeshManager() = default;
    virtual ~NavMeshManager();
    NavMeshManager(const NavMeshManager&) = delete;
    NavMeshManager& operator=(const NavMeshManager&) = delete;

    // The per-frame entry: the frame's delta time from the time manager.
    virtual void Update();
    // One step with the given delta time (0: links and carving update, nothing moves).
    void Step(float deltaTime);

    void LoadNavMesh(const dtNavMesh* mesh, const HeightMeshQuery* heights);
    void UnloadNavMesh();
    void OnNavMeshDestroyed(const dtNavMesh* mesh);

    dtNavMeshQuery* GetNavMeshQuery() const;
    const dtNavMesh* GetNavMesh() const;
    dtAgentCrowd* GetCrowd() const { return m_Crowd; }

    // Enabled agents; each keeps its index in the array (-1 when not registered).
    void RegisterAgent(NavMeshAgent& agent);
    void UnregisterAgent(NavMeshAgent& agent);
    const std::vector<NavMeshAgent*>& GetAgents() const { return m_Agents; }
    void RegisterObstacle(NavMeshObstacle& obstacle);
    void UnregisterObstacle(NavMeshObstacle& obstacle);
    const std::vector<NavMeshObstacle*>& GetObstacles() const { return m_Obstacles; }
    void RegisterOffMeshLink(OffMeshLink& link);
    void UnregisterOffMeshLink(OffMeshLink& link);
    const std::vector<OffMeshLink*>& GetOffMeshLinks() const { return m_OffMeshLinks; }

    // Created by the first navigation mesh load.
    NavMeshCarveRegistry* GetCarveRegistry() const { return m_CarveRegistry; }
    CrowdProfiler& GetProfiler() { return m_Profiler; }

private:
    void ApplyAvoidanceQualityLevels();

    std::vector<NavMeshAgent*> m_Agents;
    std::vector<NavMeshObstacle*> m_Obstacles;
    std::vector<OffMeshLink*> m_OffMeshLinks;
    // The links agents are crossing, kept across one update (storage reused every frame).
    std::vector<AgentOffMeshLinkRecord> m_Crossing;
    NavMeshCarveRegistry* m_CarveRegistry = nullptr;
    dtAgentCrowd* m_Crowd = nullptr;
    CrowdProfiler m_Profiler;
};

void CreateNavMeshManager();
void DestroyNavMeshManager();
NavMeshManager* GetNavMeshManager();
