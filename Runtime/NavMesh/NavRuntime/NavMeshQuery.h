/*
 * Declares a query object tied to one mesh, which keeps the state of a path search in its own
 * members between calls. beginPathSearch takes the ends and the filter, continuePathSearch
 * advances the search by a bounded number of iterations, and one of the two finish calls writes
 * the polygons out. There is one set of search members, so an object carries one search at a time.
 * The const questions work from their arguments instead.
 */
#pragma once
// Spatial and path questions over one dtNavMesh: nearest polygons, heights, portals, the
// incremental A* search, corner paths, ray casts, sliding and local surface queries.

#include <cstdint>

#include "NavMesh/NavRuntime/NavCommon.h"

class dtNavMesh;
struct dtMeshTile;
struct dtTilePoly;
struct dtPolyLink;
struct dtSearchNode;
class dtSearchNodePool;
class dtSearchNodeHeap;

// The corner values are separate bits, so one byte of cornerFlags can hold several of them: 6 is 2
// + 4, an end corner that is also an off-mesh corner.
inline constexpr uint8_t NAV_CORNER_START = 1;
inline constexpr uint8_t NAV_CORNER_END = 2;
inline constexpr uint8_t NAV_CORNER_OFFMESH = 4;

struct dtQueryFilter {
    // A default filter is neutral: cost 1 in all 32 area slots and all 32 mask bits set, so a
    // caller changes just the entries it cares about. An index into this array must stay within 0
    // to 31.
    float areaCost[32];
    uint32_t includeMask;

    dtQueryFilter() : includeMask(0xffffffffu) {
        for (float& c : areaCost)
            c = 1.0f;
    }
};

// Derive from this to give a query another source of heights. The implementation receives the tile
// and polygon as pointers, not as an id, and is called through a const method, so any cache it
// keeps has to be mutable.
class dtHeightQuery {
public:
    virtual ~dtHeightQuery() = default;
    virtual dtStatus getHeight(const dtMeshTile* tile, const dtTilePoly* poly, const float* pos,
                               float* height) const = 0;
};

class dtNavMeshQuery {
public:
    static dtNavMeshQuery* create(const dtNavMesh* mesh, int maxNodes);
    static void destroy(dtNavMeshQuery* query);

    // Keeps the bare pointer, so the height object has to outlive its use by this query. Null, the
    // initial value, means that none is set.
    void setHeightQuery(const dtHeightQuery* heights) { m_heights = heights; }
    const dtHeightQuery* heightQuery() const { return m_heights; }
    const dtNavMesh* mesh() const { return m_mesh; }

    dtStatus findNearestPoly(const float* center, const float* halfExtents,
                             const dtQueryFilter& filter, dtPolyId* outId, float* outPoint) const;
    dtStatus nearestPointOnPoly(dtPolyId id, const float* pos, float* closest) const;
    dtStatus nearestPointOnPolyEdge(dtPolyId id, const float* pos, float* closest) const;
    dtStatus polyHeight(dtPolyId id, const float* pos, float* height) const;
    dtStatus polyHeight(const dtMeshTile* tile, const dtTilePoly* poly, const float* pos,
                        float* height) const;

    dtStatus beginPathSearch(dtPolyId startId, dtPolyId endId, const float* startPos,
                             const float* endPos, const dtQueryFilter& filter);
    dtStatus continuePathSearch(int maxIter, int* doneIters = nullptr);
    dtStatus finishPathSearch(dtPolyId* path, int* count, int maxPath);
    dtStatus finishPartialPathSearch(const dtPolyId* existing, int existingSize, dtPolyId* path,
                                     int* count, int maxPath);
    dtStatus portalBetween(dtPolyId from, dtPolyId to, float* left, float* right,
                           unsigned char& fromType, unsigned char& toType) const;

    dtStatus buildCornerPath(const float* startPos, const float* endPos, const dtPolyId* path,
                             int pathSize, float* corners, unsigned char* cornerFlags,
                             dtPolyId* cornerIds, int* count, int maxCorners) const;
    dtStatus slideAlongSurface(dtPolyId startId, const float* startPos, const float* endPos,
                               const dtQueryFilter& filter, float* resultPos, dtPolyId* visited,
                               int* visitedCount, int maxVisited) const;
    dtStatus castRay(dtPolyId startId, const float* startPos, const float* endPos,
                     const dtQueryFilter& filter, float* t, float* hitPos, float* hitNormal,
                     dtPolyId* path, int* pathCount, int maxPath) const;
    dtStatus castCostRay(dtPolyId startId, const float* startPos, const float* endPos,
                         const dtQueryFilter& filter, float* t, float* hitNormal,
                         uint32_t* lastFlags, float* cost, float* endHeight) const;
    dtStatus collectLocalPolys(dtPolyId startId, const float* center, float radius,
                               const dtQueryFilter& filter, dtPolyId* ids, dtPolyId* parents,
                               int* count, int maxResult) const;
    dtStatus collectPolyEdges(dtPolyId id, const dtQueryFilter& filter, float* segments,
                              dtPolyId* segmentIds, int* count, int maxSegments) const;

    bool admitsPoly(dtPolyId id, const dtQueryFilter& filter) const;
    float traversalCost(dtPolyId id, const dtQueryFilter& filter) const;
    bool isSearching() const { return navInProgress(m_status); }
    dtSearchNodePool* mainPool() const { return m_nodePool; }

private:
    friend struct dtNavMeshQueryAccess;
    // Constructor and destructor are private, so objects come from create and go back through
    // destroy; a plain delete outside the class and its friend does not compile.
    dtNavMeshQuery() = default;
    ~dtNavMeshQuery();
    dtStatus setUp(const dtNavMesh* mesh, int maxNodes);
    void clearSearch();
    dtStatus nearestPointOnGroundPoly(const dtMeshTile* tile, const dtTilePoly* poly,
                                      const float* pos, float* closest) const;
    dtStatus detailHeight(const dtMeshTile* tile, const dtTilePoly* poly, const float* pos,
                          float* height) const;
    dtStatus fanHeight(const dtMeshTile* tile, const dtTilePoly* poly, const float* pos,
                       float* height) const;
    void expandNeighbour(const dtPolyLink& link, dtPolyId parentId, dtPolyId currentId,
                         dtSearchNode* current);
    dtStatus writePathFrom(dtSearchNode* node, dtPolyId* path, int* count, int maxPath);

    const dtNavMesh* m_mesh = nullptr;
    const dtHeightQuery* m_heights = nullptr;
    dtStatus m_status = 0;
    dtSearchNode* m_bestNode = nullptr;
    float m_bestHeuristic = 0;
    dtPolyId m_startId = 0;
    dtPolyId m_endId = 0;
    float m_startPos[3] = {0, 0, 0};
    float m_endPos[3] = {0, 0, 0};
    // Held by value, so a search spread over several calls does not need the caller's filter
    // object to stay alive.
    dtQueryFilter m_filter;
    // Const on a method protects these pointers but not the pools and the heap behind them. Do not
    // read it as leave to share one query between threads.
    dtSearchNodePool* m_smallPool = nullptr;
    dtSearchNodePool* m_nodePool = nullptr;
    dtSearchNodeHeap* m_openList = nullptr;
};
