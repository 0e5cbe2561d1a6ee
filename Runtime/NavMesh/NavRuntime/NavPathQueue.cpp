/*
 * Runs queued path searches one after another through a single shared query, within an iteration
 * budget per update. A request takes a free slot and returns its handle; update starts, continues
 * and finishes searches from m_head on, and the caller polls the status and then collects the
 * path, which frees the slot. The query carries one search at a time, so m_head stays on a slot
 * whose search ran out of budget.
 */
#include "NavMesh/NavRuntime/NavPathQueue.h"

#include <cstring>

#include "NavMesh/NavRuntime/NavMeshTile.h"

bool dtPathRequestQueue::init(int maxPath, int maxSearchNodes, const dtNavMesh* mesh) {
    // Releases what an earlier init allocated, so that calling it again does not leak the query
    // and path buffers.
    purge();
    m_mesh = mesh;
    m_query = dtNavMeshQuery::create(mesh, maxSearchNodes);
    if (!m_query)
        return false;
    m_maxPath = maxPath;
    for (Slot& s : m_slots) {
        s.handle = 0;
        s.status = 0;
        s.path = static_cast<dtPolyId*>(navAlloc(sizeof(dtPolyId) * size_t(maxPath)));
        if (!s.path)
            return false;
    }
    m_head = 0;
    return true;
}

void dtPathRequestQueue::setHeightQuery(const dtHeightQuery* heights) {
    if (m_query)
        m_query->setHeightQuery(heights);
}

void dtPathRequestQueue::purge() {
    dtNavMeshQuery::destroy(m_query);
    m_query = nullptr;
    for (Slot& s : m_slots) {
        navFree(s.path);
        s.path = nullptr;
        s.handle = 0;
        s.status = 0;
    }
}

uint32_t dtPathRequestQueue::request(dtPolyId startRef, dtPolyId endRef, const float* startPos,
                                     const float* endPos, const dtQueryFilter& filter) {
    for (Slot& s : m_slots) {
        if (s.handle != 0)
            continue;
        s.handle = m_nextHandle;
        // Handle 0 marks a free slot and a refused request, so the step of 2 wraps 0xffffffff to
        // 1.
        m_nextHandle += m_nextHandle == 0xffffffffu ? 2 : 1;
        navVcopy(s.startPos, startPos);
        navVcopy(s.endPos, endPos);
        s.startRef = startRef;
        s.endRef = endRef;
        s.filter = filter;
        s.npath = 0;
        s.status = 0;
        s.keepAlive = 0;
        return s.handle;
    }
    return 0;
}

void dtPathRequestQueue::update(int maxIters) {
    if (!m_query)
        return;
    int iters = maxIters;
    for (int i = 0; i < kSlots; ++i) {
        Slot& s = m_slots[m_head % kSlots];
        if (s.handle != 0) {
            if (s.status & (NAV_SUCCEEDED | NAV_FAILED)) {
                // The counter is compared before it is raised: a finished slot survives visits at
                // 0 and 1 and is freed at 2. A path not collected by then is lost, and its handle
                // reports failure.
                if (s.keepAlive++ > 1) {
                    s.handle = 0;
                    s.status = 0;
                }
            } else {
                if (s.status == 0) {
                    s.status = m_query->beginPathSearch(s.startRef, s.endRef, s.startPos, s.endPos,
                                                        s.filter);
                    // Handed out with the path, so the receiver can compare it with the mesh's
                    // current revision.
                    s.revision = m_mesh->revision();
                }
                if (navInProgress(s.status)) {
                    int done = 0;
                    s.status = m_query->continuePathSearch(iters, &done);
                    iters -= done;
                }
                if (navSucceeded(s.status))
                    s.status = m_query->finishPathSearch(s.path, &s.npath, m_maxPath);
                // Returns before m_head advances, because the next update has to resume this
                // search; moving on would begin another one in the shared query. Iterations left
                // over go to the next slot.
                if (iters <= 0)
                    return;
            }
        }
        m_head = (m_head + 1) % kSlots;
    }
}

dtStatus dtPathRequestQueue::getRequestStatus(uint32_t handle) const {
    // Free slots carry handle 0, so a handle of 0 must not match them.
    for (const Slot& s : m_slots)
        if (handle != 0 && s.handle == handle)
            return s.status;
    return NAV_FAILED;
}

// Check getRequestStatus for success first: the slot is released here whatever state its search is
// in. A path longer than maxPath is cut at its far end.
dtStatus dtPathRequestQueue::getPathResult(uint32_t handle, dtPolyId* path, int* count,
                                           uint32_t* revision, int maxPath) {
    for (Slot& s : m_slots) {
        if (handle == 0 || s.handle != handle)
            continue;
        s.handle = 0;
        s.status = 0;
        const int n = s.npath < maxPath ? s.npath : maxPath;
        if (n > 0)
            std::memcpy(path, s.path, sizeof(dtPolyId) * size_t(n));
        *count = n;
        if (revision)
            *revision = s.revision;
        return NAV_SUCCEEDED;
    }
    return NAV_FAILED;
}

// The search itself runs on; only its recorded revision becomes 0. A request not yet begun needs
// no mark, as update records the revision when it starts.
void dtPathRequestQueue::markStale(uint32_t handle) {
    for (Slot& s : m_slots)
        if (handle != 0 && s.handle == handle && navInProgress(s.status))
            s.revision = 0;
}
