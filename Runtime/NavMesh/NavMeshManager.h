#pragma once
// The one navigation manager: owns the crowd, attaches it to the loaded navigation mesh and
// runs the per-frame navigation update from the player loop's navigation slot.

class dtAgentCrowd;
class dtNavMesh;
class dtNavMeshQuery;
class HeightMeshQuery;
class NavMeshAgent;

#include <vector>

class NavMeshManager {
public:
    NavMeshManager() = default;
    virtual ~NavMeshManager();
    NavMeshManager(const NavMeshManager&) = delete;
    NavMeshManager& operator=(const NavMeshManager&) = delete;

    // The per-frame entry: the frame's delta time from the time manager.
    virtual void Update();
    // One step with the given delta time (0: nothing moves).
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

private:
    void ApplyAvoidanceQualityLevels();

    std::vector<NavMeshAgent*> m_Agents;
    dtAgentCrowd* m_Crowd = nullptr;
};

void CreateNavMeshManager();
void DestroyNavMeshManager();
NavMeshManager* GetNavMeshManager();
