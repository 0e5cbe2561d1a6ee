#pragma once
// Up to 8 incremental path searches advanced within a per-frame iteration budget.

#include <cstdint>

#include "NavMesh/NavRuntime/NavCommon.h"
#include "NavMesh/NavRuntime/NavMeshQuery.h"

class dtNavMesh;

class dtPathRequestQueue {
public:
    static constexpr int kSlots = 8;

    dtPathRequestQueue() = default;
    ~dtPathRequestQueue() { purge(); }
    dtPathRequestQueue(const dtPathRequestQueue&) = delete;
    dtPathRequestQueue& operator=(const dtPathRequestQueue&) = delete;

    bool init(int maxPath, int maxSearchNodes, const dtNavMesh* mesh);
    void purge();
    uint32_t request(dtPolyId startRef, dtPolyId endRef, const float* startPos, const float* endPos,
                     const dtQueryFilter& filter);
    void update(int maxIters);
    dtStatus getRequestStatus(uint32_t handle) const;
    dtStatus getPathResult(uint32_t handle, dtPolyId* path, int* count, uint32_t* revision,
                           int maxPath);
    void markStale(uint32_t handle);
    // The height provider of the queue's own search query.
    void setHeightQuery(const dtHeightQuery* heights);
    const dtNavMeshQuery* query() const { return m_query; }
    // The handle issued next (tests set it to check the wrap past the largest value).
    void setNextHandle(uint32_t h) { m_nextHandle = h ? h : 1; }

private:
    struct Slot {
        uint32_t handle = 0;
        float startPos[3] = {0, 0, 0};
        float endPos[3] = {0, 0, 0};
        dtPolyId startRef = 0, endRef = 0;
        dtPolyId* path = nullptr;
        int npath = 0;
        dtStatus status = 0;
        int keepAlive = 0;
        uint32_t revision = 0;
        dtQueryFilter filter;
    };
    Slot m_slots[kSlots];
    uint32_t m_nextHandle = 1;
    int m_maxPath = 0;
    int m_head = 0;
    dtNavMeshQuery* m_query = nullptr;
    const dtNavMesh* m_mesh = nullptr;
};
