/*
 * Turns the serialized tile set into a mesh, a query and, if needed, a height provider, and tears
 * them down again. Loading ends in Create, which first calls Destroy, so awakening the object
 * twice rebuilds everything. Any failure on the way also goes through Destroy, leaving the three
 * pointers null.
 */
#include "NavMesh/NavMesh.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "NavMesh/NavMeshManager.h"
#include "NavMesh/NavRuntime/NavMeshQuery.h"
#include "NavMesh/NavRuntime/NavMeshTile.h"
#include "Serialize/TransferMacros.h"

namespace {
struct SerializedPosition {
    float* value;
    static const char* GetTypeString() { return "Vector3f"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(value[0], "x");
        transfer.Transfer(value[1], "y");
        transfer.Transfer(value[2], "z");
    }
};
} // namespace

template <class TransferFunction> void HeightmapData::Transfer(TransferFunction& transfer) {
    // The wrapper holds a pointer into position, so reading writes straight into the array.
    SerializedPosition p{position};
    transfer.Transfer(p, "position");
    transfer.TransferPPtr(terrainData, "Object", "terrainData", 0);
}

void NavMesh::RegisterClass() {
    if (FindClassRecord(ClassID_NamedObject) == nullptr)
        NamedObject::RegisterClass();
    ::RegisterClass(kClassID, ClassID_NamedObject, "NavMesh", sizeof(NavMesh),
                    &ProduceObject<NavMesh>, false);
}

template <class TransferFunction> void NavMesh::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_MeshData, "m_MeshData");
    transfer.Align();
    transfer.Transfer(m_Heightmaps, "m_Heightmaps");
}

IMPLEMENT_OBJECT_SERIALIZE(NavMesh)

void NavMesh::AwakeFromLoad(AwakeFromLoadMode mode) {
    NamedObject::AwakeFromLoad(mode);
    Create();
}

NavMesh::~NavMesh() {
    Destroy();
}

void NavMesh::Destroy() {
    // The manager is told while the pointer is still valid, hence before the mesh is destroyed.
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
    // A set that loads but holds no tiles is not logged as an error; the object just ends up
    // without a mesh.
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
    // Tile slot 0 stands for the whole set: its header gives the query extents and decides on the
    // height provider. If the slot is empty, the extents become 1 and no provider is set.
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
    // The provider keeps a pointer to m_Heightmaps, so it must not outlive this object. A climb of
    // 0.4 raises its sample point by 0.42.
    if (!m_HeightQuery)
        m_HeightQuery = new HeightMeshQuery(&m_Heightmaps, h.walkableClimb * 1.05f);
    m_Query->setHeightQuery(m_HeightQuery);
}
