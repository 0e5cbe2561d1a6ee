#include "NavMesh/NavMeshManager.h"

#include "Core/Jobs/JobScheduler.h"
#include "NavMesh/HeightMeshQuery.h"
#include "NavMesh/NavMeshAgent.h"
#include "NavMesh/NavRuntime/NavCrowd.h"
#include "NavMesh/NavRuntime/NavMeshTile.h"
#include "Player/PlayerLoop.h"
#include "Time/TimeManager.h"

namespace {
NavMeshManager* gManager = nullptr;

void NavigationUpdate() {
    if (gManager)
        gManager->Update();
}
} // namespace

void CreateNavMeshManager() {
    if (gManager)
        return;
    gManager = new NavMeshManager();
    GetPlayerLoopCallbacks().slots[kNavigationUpdate] = &NavigationUpdate;
}

void DestroyNavMeshManager() {
    if (GetPlayerLoopCallbacks().slots[kNavigationUpdate] == &NavigationUpdate)
        GetPlayerLoopCallbacks().slots[kNavigationUpdate] = nullptr;
    delete gManager;
    gManager = nullptr;
}

NavMeshManager* GetNavMeshManager() {
    return gManager;
}

NavMeshManager::~NavMeshManager() {
    UnloadNavMesh();
}

void NavMeshManager::LoadNavMesh(const dtNavMesh* mesh, const HeightMeshQuery* heights) {
    const dtMeshTile* first =
        mesh && mesh->tileCount() > 0 && mesh->maxTiles() > 0 ? mesh->tileAt(0) : nullptr;
    if (!first || !first->header) {
        UnloadNavMesh();
        return;
    }
    if (!m_Crowd) {
        m_Crowd = new dtAgentCrowd();
        if (!m_Crowd->init(4, 100)) {
            UnloadNavMesh();
            return;
        }
    }
    if (!m_Crowd->attachMesh(mesh, 10.0f * first->header->walkableRadius)) {
        UnloadNavMesh();
        return;
    }
    m_Crowd->setHeightQuery(heights);
    ApplyAvoidanceQualityLevels();
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->Place();
}

void NavMeshManager::RegisterAgent(NavMeshAgent& agent) {
    agent.ManagerIndex() = static_cast<int>(m_Agents.size());
    m_Agents.push_back(&agent);
}

void NavMeshManager::UnregisterAgent(NavMeshAgent& agent) {
    const int index = agent.ManagerIndex();
    if (index < 0 || index >= static_cast<int>(m_Agents.size()) ||
        m_Agents[size_t(index)] != &agent)
        return;
    m_Agents[size_t(index)] = m_Agents.back();
    m_Agents[size_t(index)]->ManagerIndex() = index;
    m_Agents.pop_back();
    agent.ManagerIndex() = -1;
}

void NavMeshManager::ApplyAvoidanceQualityLevels() {
    static const unsigned char kLevels[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    const dtAvoidanceParams base = m_Crowd->getAvoidanceParams(0);
    for (int level = 1; level <= 4; ++level) {
        dtAvoidanceParams p = base;
        p.sectorCount = kLevels[level - 1][0];
        p.ringCount = kLevels[level - 1][1];
        p.refineDepth = kLevels[level - 1][2];
        m_Crowd->setAvoidanceParams(level, p);
    }
}

void NavMeshManager::UnloadNavMesh() {
    if (!m_Crowd)
        return;
    for (NavMeshAgent* agent : m_Agents)
        agent->RemoveFromCrowd();
    m_Crowd->purge();
    delete m_Crowd;
    m_Crowd = nullptr;
}

void NavMeshManager::OnNavMeshDestroyed(const dtNavMesh* mesh) {
    if (mesh && GetNavMesh() == mesh)
        UnloadNavMesh();
}

dtNavMeshQuery* NavMeshManager::GetNavMeshQuery() const {
    return m_Crowd ? const_cast<dtNavMeshQuery*>(m_Crowd->query()) : nullptr;
}

const dtNavMesh* NavMeshManager::GetNavMesh() const {
    const dtNavMeshQuery* q = GetNavMeshQuery();
    return q ? q->mesh() : nullptr;
}

void NavMeshManager::Update() {
    TimeManager* time = GetTimeManagerPtr();
    Step(time ? time->GetDeltaTime() : 0.0f);
}

void NavMeshManager::Step(float deltaTime) {
    if (!m_Crowd || !m_Crowd->query())
        return;
    if (deltaTime == 0.0f)
        return;
    m_Crowd->update(deltaTime, GetJobScheduler());
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->PostCrowdUpdate();
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->UpdateTransform(deltaTime);
}
