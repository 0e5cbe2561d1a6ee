#include "NavMesh/NavMesh.h"

#include "Core/Log/LogMessage.h"
#include "NavMesh/NavMeshManager.h"
#include "NavMesh/NavRuntime/NavMeshQuery.h"
#include "NavMesh/NavRuntime/NavMeshTile.h"

NavMesh::~NavMesh() {
    Destroy();
}

void NavMesh::Destroy() {
    if (m_NavMesh)
        if (NavMeshManager* manager = GetNavMeshManager())
            manager->OnNavMeshDestroyed(m_NavMesh);
    dtNavMesh::destroy(m_NavMesh);
    dtNavMeshQuery::destroy(m_Query);
    delete m_HeightQuery;
    m_NavMesh = nullptr;
    m_Query = nullptr;
    m_HeightQuery = nullptr;
}

void NavMesh::Create() {
    Destroy();
    if (m_MeshData.empty())
        return;
    m_NavMesh = dtNavMesh::create();
    if (!m_NavMesh || navFailed(m_NavMesh->loadTileSet(m_MeshData.data(), m_MeshData.size()))) {
        ONDRA_ERROR("Creating NavMesh failed");
        Destroy();
        return;
    }
    if (m_NavMesh->tileCount() == 0) {
        Destroy();
        return;
    }
    m_Query = dtNavMeshQuery::create(m_NavMesh, 2048);
    if (!m_Query) {
        ONDRA_ERROR("Creating NavMesh failed");
        Destroy();
        return;
    }
    const dtMeshTile* tile = m_NavMesh->maxTiles() > 0 ? m_NavMesh->tileAt(0) : nullptr;
    if (!tile || !tile->header) {
        m_QueryExtents[0] = m_QueryExtents[1] = m_QueryExtents[2] = 1.0f;
        return;
    }
    const dtTileHeader& h = *tile->header;
    m_QueryExtents[0] = h.walkableRadius;
    m_QueryExtents[1] = h.walkableHeight;
    m_QueryExtents[2] = h.walkableRadius;
    const bool wanted = (h.flags & NAV_TILE_NO_DETAIL) != 0 || !m_Heightmaps.empty();
    if (!wanted) {
        delete m_HeightQuery;
        m_HeightQuery = nullptr;
        m_Query->setHeightQuery(nullptr);
        return;
    }
    if (!m_HeightQuery)
        m_HeightQuery = new HeightMeshQuery(&m_Heightmaps, h.walkableClimb * 1.05f);
    m_Query->setHeightQuery(m_HeightQuery);
}
