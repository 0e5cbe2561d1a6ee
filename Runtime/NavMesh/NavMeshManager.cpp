/*
 * Holds the single navigation manager and drives navigation each frame. Agents, obstacles and
 * links are kept in unordered arrays and store their own position in them, so removal needs no
 * search. LoadNavMesh builds the crowd or attaches the existing one to the new mesh, then has the
 * registered objects place themselves again. UnloadNavMesh makes them let go before the crowd is
 * deleted. Update passes the frame time to Step, which settles carving and links before it moves
 * agents.
 */
#include "NavMesh/NavMeshManager.h"

#include "Core/Jobs/JobScheduler.h"
#include "NavMesh/HeightMeshQuery.h"
#include "NavMesh/NavMeshAgent.h"
#include "NavMesh/NavMeshCarveRegistry.h"
#include "NavMesh/NavMeshObstacle.h"
#include "NavMesh/NavRuntime/NavCrowd.h"
#include "NavMesh/NavRuntime/NavMeshTile.h"
#include "NavMesh/OffMeshLink.h"
#include "Player/PlayerLoop.h"
#include "Time/TimeManager.h"

namespace {
NavMeshManager* gManager = nullptr;

// Registering appends and writes the index; unregistering moves the last element into the
// freed place.
template <class T> void RegisterIn(std::vector<T*>& list, T& item) {
    item.ManagerIndex() = static_cast<int>(list.size());
    list.push_back(&item);
}

template <class T> void UnregisterFrom(std::vector<T*>& list, T& item) {
    const int index = item.ManagerIndex();
    // An unregistered item has index -1 and leaves here; the pointer comparison also rejects an
    // index that no longer matches this list.
    if (index < 0 || index >= static_cast<int>(list.size()) || list[size_t(index)] != &item)
        return;
    list[size_t(index)] = list.back();
    // Removing A from [A, B, C] gives [C, B] with C's index set to 0. If the item is itself the
    // last one, this writes its own index back, so the -1 has to be stored afterwards.
    list[size_t(index)]->ManagerIndex() = index;
    list.pop_back();
    item.ManagerIndex() = -1;
}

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
    // The pointer stays set during the delete, because the destructor's UnloadNavMesh has
    // obstacles look up the crowd through GetNavMeshManager.
    delete gManager;
    gManager = nullptr;
}

NavMeshManager* GetNavMeshManager() {
    return gManager;
}

NavMeshManager::~NavMeshManager() {
    UnloadNavMesh();
    // With its indices at -1 and its crowd handle dropped by the unload, an obstacle that outlives
    // the manager skips the removal in its destructor.
    for (NavMeshObstacle* o : m_Obstacles)
        o->ManagerIndex() = o->CarveIndex() = -1;
    for (NavMeshAgent* a : m_Agents)
        a->ManagerIndex() = -1;
    for (OffMeshLink* l : m_OffMeshLinks)
        l->ManagerIndex() = -1;
    delete m_CarveRegistry;
}

void NavMeshManager::LoadNavMesh(const dtNavMesh* mesh, const HeightMeshQuery* heights) {
    // Made before the mesh is checked, so a load with a null mesh also leaves a registry in place.
    if (!m_CarveRegistry)
        m_CarveRegistry = new NavMeshCarveRegistry();
    // Tile 0 supplies the walkable radius used below, so a mesh without that tile or its header is
    // handled as no mesh.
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
    // The distance passed on is ten times the walkable radius: 0.5 gives 5.
    if (!m_Crowd->attachMesh(mesh, 10.0f * first->header->walkableRadius)) {
        UnloadNavMesh();
        return;
    }
    m_Crowd->setHeightQuery(heights);
    ApplyAvoidanceQualityLevels();
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->Place();
    for (NavMeshObstacle* o : m_Obstacles)
        o->PlaceAfterLoad();
    for (OffMeshLink* l : m_OffMeshLinks)
        l->MarkForRecreation();
}

void NavMeshManager::RegisterAgent(NavMeshAgent& agent) {
    RegisterIn(m_Agents, agent);
}

void NavMeshManager::UnregisterAgent(NavMeshAgent& agent) {
    UnregisterFrom(m_Agents, agent);
}

void NavMeshManager::RegisterObstacle(NavMeshObstacle& obstacle) {
    RegisterIn(m_Obstacles, obstacle);
}

void NavMeshManager::UnregisterObstacle(NavMeshObstacle& obstacle) {
    UnregisterFrom(m_Obstacles, obstacle);
}

void NavMeshManager::RegisterOffMeshLink(OffMeshLink& link) {
    RegisterIn(m_OffMeshLinks, link);
}

void NavMeshManager::UnregisterOffMeshLink(OffMeshLink& link) {
    UnregisterFrom(m_OffMeshLinks, link);
}

// Needs a crowd. Preset 0 is the template and stays as it is; presets 1 to 4 differ from it only
// in sampling effort. Level 1 tries at most 1 + 5 * 2 = 11 velocities in one pass, level 4 at most
// 1 + 7 * 3 = 22 in each of three.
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
    // Everything lets go while the crowd still exists, since obstacles call into it to free their
    // handles. The arrays and the carve registry survive, so a later load can place the same
    // objects again.
    for (NavMeshAgent* agent : m_Agents)
        agent->RemoveFromCrowd();
    for (NavMeshObstacle* obstacle : m_Obstacles)
        obstacle->RemoveFromCrowd();
    for (OffMeshLink* link : m_OffMeshLinks)
        link->ForgetRuntimeLink();
    m_Crowd->purge();
    delete m_Crowd;
    m_Crowd = nullptr;
}

void NavMeshManager::OnNavMeshDestroyed(const dtNavMesh* mesh) {
    // Destroying a mesh other than the attached one leaves the crowd alone.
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
    // Saved before carving, because a carve clears the runtime links that agents may be crossing;
    // the records are put back once the links are connected again.
    SaveAgentOffMeshLinks(m_Agents, m_Crossing);
    if (m_CarveRegistry && m_CarveRegistry->Update()) {
        // The mesh is the one the scene's asset owns; the crowd only reads it.
        if (dtNavMesh* mesh = const_cast<dtNavMesh*>(GetNavMesh()))
            mesh->clearRuntimeOffMeshLinks();
        for (OffMeshLink* link : m_OffMeshLinks)
            link->MarkForRecreation();
        for (size_t i = 0; i < m_Agents.size(); ++i)
            m_Agents[i]->Place();
    }
    // Links reconnect in order; a reconnect may unregister nothing, so walk by index.
    for (size_t i = 0; i < m_OffMeshLinks.size(); ++i) {
        if (GetPlayStateFlag())
            m_OffMeshLinks[i]->UpdatePositions();
        else
            m_OffMeshLinks[i]->Reconnect();
    }
    RestoreAgentOffMeshLinks(m_Crossing, m_Agents);
    // Zero time stops only the movement; carving and links are already up to date by now.
    if (deltaTime == 0.0f)
        return;
    m_Crowd->update(deltaTime, GetJobScheduler(), &m_Profiler);
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->PostCrowdUpdate();
    // A second loop, so that UpdateTransform starts only after PostCrowdUpdate has run for all
    // agents.
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->UpdateTransform(deltaTime);
}
